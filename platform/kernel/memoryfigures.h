// Private to kernel/: the memory figures behind GlobalMemoryStatusEx, parsed from the text of
// /proc and the cgroup files so that tests can feed them fixtures.
//
// The machine's figures come from /proc/meminfo; a memory cgroup (v2 memory.max and
// memory.swap.max, v1 memory.limit_in_bytes and memory.memsw.limit_in_bytes, at the process's
// own level and every level above it) can only lower them.
#pragma once

#include "platform/kernel/figurefile.h"
#include "platform/layer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace layer {

constexpr uint64_t kNoLimit = UINT64_MAX;

// The user part of the address space: 128 TiB with 4-level page tables on 64-bit Linux,
// 3 GiB on 32-bit.
constexpr uint64_t kUserAddressSpace = sizeof(void *) == 8 ? uint64_t{1} << 47 : uint64_t{3} << 30;

struct MachineMemory {
    uint64_t total = 0;      // MemTotal
    uint64_t available = 0;  // MemAvailable
    uint64_t swapTotal = 0;
    uint64_t swapFree = 0;
};

// Limits and what is left of them; kNoLimit where no level sets one.
struct CgroupMemory {
    uint64_t memoryLimit = kNoLimit;
    uint64_t memoryLeft = kNoLimit;
    uint64_t commitLimit = kNoLimit;  // memory plus swap
    uint64_t commitLeft = kNoLimit;
};

// The whole text of a file; empty when it cannot be read.
std::string ReadTextFile(const std::string &path);

// Bytes of a "Name:   123 kB" line of /proc/meminfo or /proc/self/status; 0 when absent.
uint64_t KilobyteField(std::string_view text, std::string_view name);
MachineMemory ParseMeminfo(std::string_view meminfo);

// The limit and usage files of every level of the process's memory cgroup that has them.
struct CgroupFiles {
    struct Level {
        bool v1 = false;
        FigureFile limit, usage;          // v2 memory.max and memory.current, v1 limit_in_bytes and usage_in_bytes
        FigureFile swapLimit, swapUsage;  // v2 memory.swap.max and .current, v1 memsw limit and usage
    };
    std::vector<Level> levels;
};

// procSelfCgroup is the text of /proc/self/cgroup; cgroupRoot the folder where the
// hierarchies are mounted (/sys/fs/cgroup: v2 directly, v1 under memory/).
CgroupFiles OpenCgroupFiles(std::string_view procSelfCgroup, const std::string &cgroupRoot);
CgroupMemory ReadCgroupMemory(const CgroupFiles &files);
CgroupMemory ReadCgroupMemory(std::string_view procSelfCgroup, const std::string &cgroupRoot);

// The figures of this moment for this process (livefigures.cpp): the machine's, its own
// cgroup's, and a "Name: 123 kB" field of /proc/self/status.
MachineMemory ReadMachineMemory();
CgroupMemory ReadOwnCgroupMemory();
uint64_t ReadOwnStatusField(std::string_view name);

// The commit left to the process: the smaller of the machine's (available memory plus free
// swap) and the cgroup's (memory left plus the swap it may still use). The accounting rule
// that charges blocks against it is told in commitcharge.cpp.
uint64_t CommitLeft(const MachineMemory &machine, const CgroupMemory &cgroup);
// What stays free below a memory limit of memoryLimit bytes once the last block is in: a
// cgroup filled to its limit kills, it does not refuse (commitcharge.cpp).
uint64_t CommitReserve(uint64_t memoryLimit);
// Whether a block of bytes fits in what is left once the untouched pages of the blocks
// granted earlier are spoken for and the reserve stays free.
bool CommitFits(uint64_t bytes, uint64_t left, uint64_t untouched, uint64_t reserve);
// The bytes of the live committed blocks that the figures of machine do not count yet (never
// touched).
uint64_t UntouchedCommit(const MachineMemory &machine);

// After a direct (O_DIRECT) transfer of length bytes at buffer: pages them out to swap when the
// process is within a margin of its memory cgroup's limit (workingset.cpp tells why).
void TrimAfterDirectTransfer(const void *buffer, size_t length);

// The layer's own page file (pagefile.cpp), where one is set up: its part of the commit limit,
// the commit that was in use elsewhere when it was set up, and what its blocks hold now.
struct PageFileFigures {
    uint64_t size = 0;  // 0: none
    uint64_t inUseElsewhere = 0;
    uint64_t committed = 0;
};
PageFileFigures OwnPageFileFigures();
// Whether committed blocks go to that page file now.
bool PageFileInUse();
// A committed block of the page file, charged against its commit limit; null with the last
// error set when it does not fit or the file cannot hold it.
void *MapPageFileBlock(size_t length, int prot);
// Before a file transfer from or into buffer: where it lies in a block of the page file, its
// paged-out pages are read back in one go instead of one fault at a time.
void PageInForTransfer(const void *buffer, size_t length);
// Whether block is one of the page file's; and its release (false with the last error set).
bool IsPageFileBlock(const void *block);
bool UnmapPageFileBlock(void *block);

// Fills every figure but dwLength. With a page file of the layer's own, the page file figures
// are the commit limit as Windows counts it with a page file: memory, swap and that file.
void ComposeMemoryStatus(const MachineMemory &machine, const CgroupMemory &cgroup, const PageFileFigures &pageFile,
                         uint64_t totalVirtual, uint64_t vmSize, MEMORYSTATUSEX *status);

}  // namespace layer
