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
// Once the layer has a page file of its own (pagefile.cpp), committed blocks are its ranges and
// are charged there instead.
#include "platform/kernel/memoryfigures.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <map>

namespace layer {

namespace {

// What the kernel (page tables, the cgroup's own books) and the program's small allocations
// still need once the last large block is in: an eighth of the memory, at most 16 MB, so that
// the smallest cap (16 MB) still leaves the program room for its first images.
constexpr uint64_t kMostCommitReserve = 16ull << 20;

// A committed anonymous block: its mapped length, and whether every page of it was seen
// touched, which stays so while nothing is swapped out.
struct CommittedBlock {
    size_t length;
    bool allTouched;
};

std::map<void *, CommittedBlock> &CommittedBlocks()
{
    static std::map<void *, CommittedBlock> blocks;
    return blocks;
}

uint64_t PageSize() { return static_cast<uint64_t>(sysconf(_SC_PAGESIZE)); }

// Swept a stretch at a time through one buffer: a vector for a whole block of a gigabyte would
// be a fresh mapping of its own, faulted in at every commit.
uint64_t ResidentBytes(void *block, size_t length)
{
    const uint64_t page = PageSize();
    unsigned char resident[16384];
    uint64_t pages = 0;
    for (size_t at = 0; at < length;) {
        size_t stretch = std::min<size_t>(length - at, sizeof resident * page);
        if (mincore(static_cast<char *>(block) + at, stretch, resident) != 0) return length;  // unknown: touched
        size_t count = (stretch + page - 1) / page;
        pages +=
            static_cast<uint64_t>(std::count_if(resident, resident + count, [](unsigned char r) { return r & 1; }));
        at += stretch;
    }
    return pages * page;
}

}  // namespace

uint64_t CommitLeft(const MachineMemory &machine, const CgroupMemory &cgroup)
{
    auto sum = [](uint64_t a, uint64_t b) { return a > kNoLimit - b ? kNoLimit : a + b; };
    uint64_t memoryLeft = std::min(machine.available, cgroup.memoryLeft);
    return std::min({sum(machine.available, machine.swapFree), cgroup.commitLeft, sum(memoryLeft, machine.swapFree)});
}

uint64_t CommitReserve(uint64_t memoryLimit) { return std::min(kMostCommitReserve, memoryLimit / 8); }

bool CommitFits(uint64_t bytes, uint64_t left, uint64_t untouched, uint64_t reserve)
{
    if (left < reserve) return false;
    uint64_t room = left - reserve;
    return untouched <= room && bytes <= room - untouched;
}

// Swapped-out pages are not resident but are counted in the swap figures; they are taken to
// be the blocks' own, since the blocks are nearly all of the process's memory. While nothing is
// swapped out, a block seen wholly touched stays so and is not swept again.
uint64_t UntouchedCommit(const MachineMemory &machine)
{
    // Where the machine has no swap, nothing of the process can be in it.
    uint64_t swapped = machine.swapTotal ? ReadOwnStatusField("VmSwap") : 0;
    uint64_t notResident = 0;
    for (auto &[block, committed] : CommittedBlocks()) {
        if (committed.allTouched && swapped == 0) continue;
        uint64_t untouched = committed.length - ResidentBytes(block, committed.length);
        committed.allTouched = untouched == 0;
        notResident += untouched;
    }
    return notResident - std::min(notResident, swapped);
}

namespace {

bool AnonymousCommitFits(size_t length)
{
    MachineMemory machine = ReadMachineMemory();
    CgroupMemory cgroup = ReadOwnCgroupMemory();
    uint64_t reserve = CommitReserve(std::min(machine.total, cgroup.memoryLimit));
    return CommitFits(length, CommitLeft(machine, cgroup), UntouchedCommit(machine), reserve);
}

}  // namespace

void *MapMemory(size_t length, int prot, bool commit)
{
    if (commit && PageFileInUse()) return MapPageFileBlock(length, prot);
    if (commit && !AnonymousCommitFits(length)) {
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
    if (commit) CommittedBlocks()[block] = {(length + PageSize() - 1) / PageSize() * PageSize(), false};
    return block;
}

bool UnmapMemory(void *block, size_t length)
{
    if (IsPageFileBlock(block)) return UnmapPageFileBlock(block);
    if (munmap(block, length) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    CommittedBlocks().erase(block);
    return true;
}

}  // namespace layer
