// Trimming the pages of direct transfers once a memory-capped process nears its limit.
//
// A device that fills memory through O_DIRECT faults and pins the pages inside the kernel, and
// in a memory cgroup at its limit the reclaim there cannot free pages as fast as the device
// fills them: the kernel ends the process, swap or not (a 512 MB load in a 256 MB group with
// swap is killed every time). Windows trims a working set at its hard maximum and pages the
// rest out to the page file; the layer does the same with the pages a transfer has just moved,
// once the process is within a margin of its limit: they go out to swap at once.
#include "platform/kernel/memoryfigures.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>

namespace layer {

namespace {

// Room kept below the limit: more than the largest piece a transfer moves in one call.
constexpr uint64_t kTrimMargin = 32ull << 20;

struct TrimLimits {
    uint64_t memoryLimit = kNoLimit;
    bool swap = false;
};

// Read once: a memory cap is set at start-up, before the first transfer.
const TrimLimits &Limits()
{
    static const TrimLimits limits = [] {
        TrimLimits read;
        read.memoryLimit = ReadCgroupMemory(ReadTextFile("/proc/self/cgroup"), "/sys/fs/cgroup").memoryLimit;
        read.swap = ParseMeminfo(ReadTextFile("/proc/meminfo")).swapTotal > 0;
        return read;
    }();
    return limits;
}

// The process's resident bytes (the second figure of /proc/self/statm, in pages): nearly all of
// its group's usage when it runs alone in a group of its own, and cheap enough for every piece.
uint64_t ResidentBytes()
{
    std::string statm = ReadTextFile("/proc/self/statm");
    size_t blank = statm.find(' ');
    if (blank == std::string::npos) return 0;
    return std::strtoull(statm.c_str() + blank + 1, nullptr, 10) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

void TrimAfterDirectTransfer(const void *buffer, size_t length)
{
    const TrimLimits &limits = Limits();
    // Without swap nothing can go out: the commit accounting keeps such a process inside its limit.
    if (limits.memoryLimit == kNoLimit || !limits.swap || length == 0) return;
    if (ResidentBytes() + kTrimMargin < limits.memoryLimit) return;
    uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    uintptr_t first = reinterpret_cast<uintptr_t>(buffer) / page * page;
    uintptr_t end = (reinterpret_cast<uintptr_t>(buffer) + length + page - 1) / page * page;
    // A kernel without MADV_PAGEOUT (before 5.4) refuses; its own reclaim then does what it can.
    madvise(reinterpret_cast<void *>(first), end - first, MADV_PAGEOUT);
}

}  // namespace layer
