// The memory cap on Windows: a hard maximum of the process's working set, so that its pages
// beyond the cap go to the page file. Windows itself keeps reporting the whole machine, so the
// memory status is lowered to the capped machine here.
#include "system/memorycap.h"

#include <cstdint>
#include <cstdio>

namespace {

typedef BOOL(WINAPI *WorkingSetLimitSetter)(HANDLE, SIZE_T, SIZE_T, DWORD);

// The first fields of PROCESS_MEMORY_COUNTERS, all that is read here.
struct MemoryCounters {
    DWORD cb;
    DWORD PageFaultCount;
    SIZE_T PeakWorkingSetSize;
    SIZE_T WorkingSetSize;
    SIZE_T rest[6];
};
typedef BOOL(WINAPI *MemoryInfoQuery)(HANDLE, MemoryCounters *, DWORD);

uint64_t CapBytes;  // 0 while no cap is set

// Both calls are looked up at run time: older systems lack them, and the program must start there.
FARPROC KernelProc(const char *name)
{
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    return kernel ? GetProcAddress(kernel, name) : nullptr;
}

uint64_t WorkingSetBytes()
{
    auto query = (MemoryInfoQuery)(void (*)())KernelProc("K32GetProcessMemoryInfo");
    MemoryCounters counters = {};
    counters.cb = sizeof counters;
    return query && query(GetCurrentProcess(), &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

}  // namespace

bool CapPhysicalMemory(int megabytes, char *refusal, size_t size)
{
    auto setLimit = (WorkingSetLimitSetter)(void (*)())KernelProc("SetProcessWorkingSetSizeEx");
    MEMORYSTATUSEX status = {};
    ReadMemoryStatus(&status);
    uint64_t bytes = (uint64_t)megabytes << 20;
    if (bytes > status.ullTotalPhys) bytes = status.ullTotalPhys;
    SIZE_T least = 0, most = 0;
    GetProcessWorkingSetSize(GetCurrentProcess(), &least, &most);
    if (least >= bytes) least = (SIZE_T)(bytes / 2);
    if (!setLimit) {
        std::snprintf(refusal, size,
                      "RAMCAP %d: this Windows cannot hold a process to a working-set maximum "
                      "(SetProcessWorkingSetSizeEx is missing).",
                      megabytes);
        return false;
    }
    if (!setLimit(GetCurrentProcess(), least, (SIZE_T)bytes,
                  QUOTA_LIMITS_HARDWS_MAX_ENABLE | QUOTA_LIMITS_HARDWS_MIN_DISABLE)) {
        DWORD error = GetLastError();
        std::snprintf(refusal, size,
                      "RAMCAP %d: Windows refused a working-set maximum of %d MB (SetProcessWorkingSetSizeEx "
                      "Error %lu 0x%8.8lx). The same cap: run the same command as administrator.",
                      megabytes, (int)(bytes >> 20), (unsigned long)error, (unsigned long)error);
        return false;
    }
    CapBytes = bytes;
    // The log's memory lines describe the capped machine, so what the cap does not do is said here.
    std::fprintf(stderr,
                 "RAMCAP %d: a hard working-set maximum of %d MB. Pages beyond it are trimmed but stay in memory "
                 "while this machine has memory to spare (%d MB free now) and come back without a disk read, so "
                 "the disk cliff of a machine with %d MB does not show here; for that, run on a machine or "
                 "virtual machine with that much memory\n",
                 megabytes, (int)(bytes >> 20), (int)(status.ullAvailPhys >> 20), (int)(bytes >> 20));
    return true;
}

bool MemoryIsCapped() { return CapBytes != 0; }

// The capped machine has the cap for its memory, of which this process's working set is in
// use, and the same page file beside it.
void ReadMemoryStatus(MEMORYSTATUSEX *status)
{
    status->dwLength = sizeof *status;
    GlobalMemoryStatusEx(status);
    if (!CapBytes || CapBytes >= status->ullTotalPhys) return;
    uint64_t pageFile = status->ullTotalPageFile - status->ullTotalPhys;
    uint64_t pageFileFree =
        status->ullAvailPageFile > status->ullAvailPhys ? status->ullAvailPageFile - status->ullAvailPhys : 0;
    uint64_t inUse = WorkingSetBytes();
    uint64_t capFree = inUse < CapBytes ? CapBytes - inUse : 0;
    status->ullTotalPhys = CapBytes;
    if (status->ullAvailPhys > capFree) status->ullAvailPhys = capFree;
    status->ullTotalPageFile = CapBytes + pageFile;
    if (status->ullAvailPageFile > status->ullAvailPhys + pageFileFree)
        status->ullAvailPageFile = status->ullAvailPhys + pageFileFree;
    status->dwMemoryLoad = (DWORD)(100 * (CapBytes - status->ullAvailPhys) / CapBytes);
}
