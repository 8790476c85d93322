// Module handles: the program's own, and KERNEL32 as the one library that can be loaded,
// whose exports are our own functions.
#include "platform/layer.h"

#include <strings.h>
#include <unistd.h>

#include <cstring>

namespace {

// Distinct addresses that stand for the two modules; nothing is ever read through them.
char programModule;
char kernelModule;
long kernelLoads = 0;

HMODULE ProgramModule() { return reinterpret_cast<HMODULE>(&programModule); }
HMODULE KernelModule() { return reinterpret_cast<HMODULE>(&kernelModule); }

bool NamesKernel(LPCSTR name) { return strcasecmp(name, "KERNEL32") == 0 || strcasecmp(name, "KERNEL32.DLL") == 0; }

struct Export {
    const char *name;
    FARPROC address;
};

// A function of any type as an export; the detour through void (*)() is the cast the
// compiler accepts between unrelated function types, and the caller casts back.
template <typename Function> FARPROC AsExport(Function *function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

// Only what the program looks up at run time.
const Export kernelExports[] = {
    {"GetDiskFreeSpaceExA", AsExport(&GetDiskFreeSpaceExA)},
};

}  // namespace

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName)
{
    if (lpModuleName == nullptr) return ProgramModule();
    if (NamesKernel(lpModuleName)) return KernelModule();
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName)
{
    if (lpLibFileName == nullptr || !NamesKernel(lpLibFileName)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    ++kernelLoads;
    layer::CountUp(layer::Kind::Module);
    return KernelModule();
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName)
{
    if (hModule != KernelModule() && hModule != ProgramModule()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (hModule == KernelModule() && lpProcName != nullptr && !IS_INTRESOURCE(lpProcName)) {
        for (const Export &entry : kernelExports) {
            if (std::strcmp(entry.name, lpProcName) == 0) return entry.address;
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

// Each LoadLibraryA needs its FreeLibrary; one too many fails, so a tally that goes below
// zero shows up as an error rather than a silent miscount.
BOOL WINAPI FreeLibrary(HMODULE hLibModule)
{
    if (hLibModule != KernelModule() || kernelLoads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --kernelLoads;
    layer::CountDown(layer::Kind::Module);
    return TRUE;
}

// As documented since Vista: a path that does not fit is cut to nSize - 1 characters and
// terminated, the return is nSize and the error ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize)
{
    if (hModule != nullptr && hModule != ProgramModule() && hModule != KernelModule()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // Our KERNEL32 is linked into the program, so both modules live in the same file.
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length < 0) {
        layer::SetLastErrorFromErrno();
        return 0;
    }
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    if (static_cast<DWORD>(length) >= nSize) {
        std::memcpy(lpFilename, path, nSize - 1);
        lpFilename[nSize - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    std::memcpy(lpFilename, path, static_cast<size_t>(length));
    lpFilename[length] = '\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(length);
}
