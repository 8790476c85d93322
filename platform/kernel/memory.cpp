// VirtualAlloc and VirtualFree over anonymous mappings, which are zero-filled and page-aligned;
// a commit is charged as commitcharge.cpp tells.
#include "platform/layer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <map>

namespace {

// Every block we handed out, by start address, with its mapped length: MEM_RELEASE passes
// size 0, so the length must be remembered here.
std::map<void *, size_t> &Blocks()
{
    static std::map<void *, size_t> blocks;
    return blocks;
}

bool ProtectionFlags(DWORD flProtect, int *prot)
{
    switch (flProtect) {
    case PAGE_READWRITE: *prot = PROT_READ | PROT_WRITE; return true;
    case PAGE_READONLY: *prot = PROT_READ; return true;
    case PAGE_NOACCESS: *prot = PROT_NONE; return true;
    default: return false;
    }
}

}  // namespace

// Only fresh blocks are supported (lpAddress null): nothing in the program commits pages
// inside an earlier reservation, and a mapping is committed as a whole anyway.
LPVOID WINAPI VirtualAlloc(LPVOID lpAddress, SIZE_T dwSize, DWORD flAllocationType, DWORD flProtect)
{
    int prot = PROT_NONE;
    bool reserveOrCommit = (flAllocationType & (MEM_COMMIT | MEM_RESERVE)) != 0;
    bool onlyKnownFlags = (flAllocationType & ~(MEM_COMMIT | MEM_RESERVE)) == 0;
    if (lpAddress != nullptr || dwSize == 0 || !reserveOrCommit || !onlyKnownFlags ||
        !ProtectionFlags(flProtect, &prot)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    if (dwSize > SIZE_MAX - page) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    size_t length = (dwSize + page - 1) / page * page;
    // A reservation alone takes address space, not memory.
    void *block = layer::MapMemory(length, prot, (flAllocationType & MEM_COMMIT) != 0);
    if (!block) return nullptr;
    Blocks()[block] = length;
    layer::CountUp(layer::Kind::Memory);
    return block;
}

// Only MEM_RELEASE of a whole block, as the program frees: decommitting part of a block has
// no use here.
BOOL WINAPI VirtualFree(LPVOID lpAddress, SIZE_T dwSize, DWORD dwFreeType)
{
    auto found = Blocks().find(lpAddress);
    if (dwFreeType != MEM_RELEASE || dwSize != 0 || found == Blocks().end()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!layer::UnmapMemory(found->first, found->second)) return FALSE;
    Blocks().erase(found);
    layer::CountDown(layer::Kind::Memory);
    return TRUE;
}
