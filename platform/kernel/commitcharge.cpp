// Commit accounting: every committed block of the layer is charged against the commit left to
// the process, and one that does not fit is refused, as Windows refuses a commit beyond its
// commit limit instead of granting it and killing a process later.
//
// The rule. Linux grants anonymous mappings freely and pays when their pages are touched, in a
// memory cgroup or a full machine with the OOM killer. So before a committed mapping is made:
//  - what is left is the smaller of the machine's commit left (MemAvailable plus free swap) and
//    the memory cgroup's at every level (limit minus usage, plus the swap it may still use);
//    GlobalMemoryStatusEx reports the same figure as ullAvailPageFile;
//  - those figures count only the pages that are already in memory or in swap, so the pages
//    of the blocks granted earlier that were never touched are spoken for as well;
//  - a block fits when its size and those untouched pages leave the reserve free; otherwise
//    VirtualAlloc or the bitmap is refused with ERROR_NOT_ENOUGH_MEMORY and nothing is mapped.
// Reservations without MEM_COMMIT take address space only and are never refused for memory.
#include "platform/kernel/memoryfigures.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <vector>

namespace layer {

namespace {

// What the kernel (page tables, the cgroup's own books) and the program's small allocations
// still need once the last large block is in: a cgroup filled to its limit kills, it does not refuse.
constexpr uint64_t kCommitReserve = 16ull << 20;

// The committed blocks, by start address, with their mapped lengths.
std::map<void *, size_t> &CommittedBlocks()
{
    static std::map<void *, size_t> blocks;
    return blocks;
}

uint64_t PageSize() { return static_cast<uint64_t>(sysconf(_SC_PAGESIZE)); }

uint64_t ResidentBytes(void *block, size_t length)
{
    uint64_t page = PageSize();
    std::vector<unsigned char> resident((length + page - 1) / page);
    if (mincore(block, length, resident.data()) != 0) return length;  // unknown: count it as touched
    return static_cast<uint64_t>(
               std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; })) *
           page;
}

}  // namespace

uint64_t CommitLeft(const MachineMemory &machine, const CgroupMemory &cgroup)
{
    auto sum = [](uint64_t a, uint64_t b) { return a > kNoLimit - b ? kNoLimit : a + b; };
    uint64_t memoryLeft = std::min(machine.available, cgroup.memoryLeft);
    return std::min({sum(machine.available, machine.swapFree), cgroup.commitLeft, sum(memoryLeft, machine.swapFree)});
}

bool CommitFits(uint64_t bytes, uint64_t left, uint64_t untouched)
{
    if (left < kCommitReserve) return false;
    uint64_t room = left - kCommitReserve;
    return untouched <= room && bytes <= room - untouched;
}

// Swapped-out pages are not resident but are counted in the swap figures; they are taken to
// be the blocks' own, since the blocks are nearly all of the process's memory.
uint64_t UntouchedCommit()
{
    uint64_t notResident = 0;
    for (const auto &[block, length] : CommittedBlocks())
        notResident += length - ResidentBytes(block, length);
    uint64_t swapped = KilobyteField(ReadTextFile("/proc/self/status"), "VmSwap");
    return notResident - std::min(notResident, swapped);
}

uint64_t CommitLeftNow()
{
    return CommitLeft(ParseMeminfo(ReadTextFile("/proc/meminfo")),
                      ReadCgroupMemory(ReadTextFile("/proc/self/cgroup"), "/sys/fs/cgroup"));
}

void *MapMemory(size_t length, int prot, bool commit)
{
    if (commit && !CommitFits(length, CommitLeftNow(), UntouchedCommit())) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    int flags = MAP_PRIVATE | MAP_ANONYMOUS | (commit ? 0 : MAP_NORESERVE);
    void *block = mmap(nullptr, length, prot, flags, -1, 0);
    if (block == MAP_FAILED) {
        // mmap's ENOMEM does not tell a full address space from an exhausted commit charge,
        // so a refusal is ERROR_NOT_ENOUGH_MEMORY, the code Windows gives for the former.
        SetLastErrorFromErrno();
        return nullptr;
    }
    if (commit) CommittedBlocks()[block] = (length + PageSize() - 1) / PageSize() * PageSize();
    return block;
}

bool UnmapMemory(void *block, size_t length)
{
    if (munmap(block, length) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    CommittedBlocks().erase(block);
    return true;
}

}  // namespace layer
