// Private to kernel/: the memory figures behind GlobalMemoryStatusEx, parsed from the text of
// /proc and the cgroup files so that tests can feed them fixtures.
//
// The machine's figures come from /proc/meminfo; a memory cgroup (v2 memory.max and
// memory.swap.max, v1 memory.limit_in_bytes and memory.memsw.limit_in_bytes, at the process's
// own level and every level above it) can only lower them.
#pragma once

#include "platform/layer.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// procSelfCgroup is the text of /proc/self/cgroup; cgroupRoot the folder where the
// hierarchies are mounted (/sys/fs/cgroup: v2 directly, v1 under memory/).
CgroupMemory ReadCgroupMemory(std::string_view procSelfCgroup, const std::string &cgroupRoot);

// The commit left to the process: the smaller of the machine's (available memory plus free
// swap) and the cgroup's (memory left plus the swap it may still use). The accounting rule
// that charges blocks against it is told in commitcharge.cpp.
uint64_t CommitLeft(const MachineMemory &machine, const CgroupMemory &cgroup);
// Whether a block of bytes fits in what is left once the untouched pages of the blocks
// granted earlier are spoken for and a reserve stays free.
bool CommitFits(uint64_t bytes, uint64_t left, uint64_t untouched);
// The bytes of the live committed blocks that the figures do not count yet (never touched).
uint64_t UntouchedCommit();

// After a direct (O_DIRECT) transfer of length bytes at buffer: pages them out to swap when the
// process is within a margin of its memory cgroup's limit (workingset.cpp tells why).
void TrimAfterDirectTransfer(const void *buffer, size_t length);

// Fills every figure but dwLength.
void ComposeMemoryStatus(const MachineMemory &machine, const CgroupMemory &cgroup, uint64_t totalVirtual,
                         uint64_t vmSize, MEMORYSTATUSEX *status);

}  // namespace layer
