// Memory figures: /proc/meminfo parsing, cgroup v1 and v2 limits from fixture folders, how
// they combine into MEMORYSTATUSEX, and the live call (in a real cgroup when root).
#include "platform/winapi.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // the Linux sources of the figures: built natively only
#include "platform/kernel/memoryfigures.h"
#include "tests/platform/realcgroup.h"
#include "tests/testfiles.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

#ifndef _WIN32
using realcgroup::RunInCgroup;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

// A cgroup mount made of plain files: a folder per level, one file per value.
struct CgroupFixture {
    const testfiles::TempFolder folder{"kernel-cgroup-"};
    const std::string root = folder.path().string();
    void Put(const std::string &level, const std::string &file, const std::string &text) const
    {
        std::filesystem::create_directories(root + level);
        std::ofstream(root + level + "/" + file) << text << "\n";
    }
};

std::string Bytes(uint64_t value) { return std::to_string(value); }

TEST(KernelMemoryStatus, MeminfoFieldsInBytes)
{
    const char *meminfo =
        "MemTotal:       16303496 kB\n"
        "MemFree:         1000000 kB\n"
        "MemAvailable:    8151748 kB\n"
        "SwapCached:          12 kB\n"
        "SwapTotal:       2097148 kB\n"
        "SwapFree:        1048574 kB\n";
    layer::MachineMemory machine = layer::ParseMeminfo(meminfo);
    EXPECT_EQ(machine.total, 16303496ull * 1024);
    EXPECT_EQ(machine.available, 8151748ull * 1024);
    EXPECT_EQ(machine.swapTotal, 2097148ull * 1024);  // not SwapCached, whose name ends alike
    EXPECT_EQ(machine.swapFree, 1048574ull * 1024);
    EXPECT_EQ(layer::KilobyteField("VmPeak:\t  20 kB\nVmSize:\t  12 kB\n", "VmSize"), 12u * 1024);
    EXPECT_EQ(layer::KilobyteField("MemTotal: 1 kB\n", "VmSize"), 0u);
}

TEST(KernelMemoryStatus, CgroupV2LimitsAlongThePath)
{
    CgroupFixture fx;
    ASSERT_FALSE(fx.root.empty());
    // The parent binds harder than the leaf; the leaf's own swap limit is 0.
    fx.Put("/job", "memory.max", Bytes(768 * kMiB));
    fx.Put("/job", "memory.current", Bytes(700 * kMiB));
    fx.Put("/job", "memory.swap.max", "max");
    fx.Put("/job/step", "memory.max", Bytes(kGiB));
    fx.Put("/job/step", "memory.current", Bytes(600 * kMiB));
    fx.Put("/job/step", "memory.swap.max", "0");
    fx.Put("/job/step", "memory.swap.current", "0");
    layer::CgroupMemory limits = layer::ReadCgroupMemory("0::/job/step\n", fx.root);
    EXPECT_EQ(limits.memoryLimit, 768 * kMiB);
    EXPECT_EQ(limits.memoryLeft, 68 * kMiB);
    EXPECT_EQ(limits.commitLimit, kGiB);
    EXPECT_EQ(limits.commitLeft, 424 * kMiB);
}

// Swap the group already uses is taken off what it may still commit.
TEST(KernelMemoryStatus, CgroupV2SwapInUseLowersTheCommitLeft)
{
    CgroupFixture fx;
    fx.Put("/y", "memory.max", Bytes(kGiB));
    fx.Put("/y", "memory.current", Bytes(600 * kMiB));
    fx.Put("/y", "memory.swap.max", Bytes(512 * kMiB));
    fx.Put("/y", "memory.swap.current", Bytes(200 * kMiB));
    layer::CgroupMemory limits = layer::ReadCgroupMemory("0::/y\n", fx.root);
    EXPECT_EQ(limits.commitLimit, kGiB + 512 * kMiB);
    EXPECT_EQ(limits.commitLeft, kGiB + 512 * kMiB - 800 * kMiB);
    EXPECT_EQ(limits.memoryLeft, kGiB - 600 * kMiB);
}

TEST(KernelMemoryStatus, CgroupV2UsageOverTheLimitLeavesZero)
{
    CgroupFixture fx;
    fx.Put("/x", "memory.max", Bytes(100 * kMiB));
    fx.Put("/x", "memory.current", Bytes(120 * kMiB));
    layer::CgroupMemory limits = layer::ReadCgroupMemory("0::/x\n", fx.root);
    EXPECT_EQ(limits.memoryLimit, 100 * kMiB);
    EXPECT_EQ(limits.memoryLeft, 0u);
    EXPECT_EQ(limits.commitLimit, layer::kNoLimit) << "no swap.max file: swap is not limited here";
}

TEST(KernelMemoryStatus, CgroupV1LimitsAndHugeMeansNone)
{
    CgroupFixture fx;
    fx.Put("/memory", "memory.limit_in_bytes", "9223372036854771712");
    fx.Put("/memory", "memory.usage_in_bytes", Bytes(5 * kGiB));
    fx.Put("/memory/batch", "memory.limit_in_bytes", Bytes(2 * kGiB));
    fx.Put("/memory/batch", "memory.usage_in_bytes", Bytes(500 * kMiB));
    fx.Put("/memory/batch", "memory.memsw.limit_in_bytes", Bytes(3 * kGiB));
    fx.Put("/memory/batch", "memory.memsw.usage_in_bytes", Bytes(kGiB));
    struct Case {
        const char *what;
        const char *procSelfCgroup;
    } cases[] = {
        {"memory alone", "4:memory:/batch\n"},
        {"memory with others", "3:cpu,memory,pids:/batch\n"},
        {"hybrid, v2 without memory files", "12:pids:/\n4:memory:/batch\n0::/\n"},
    };
    for (const Case &c : cases) {
        layer::CgroupMemory limits = layer::ReadCgroupMemory(c.procSelfCgroup, fx.root);
        EXPECT_EQ(limits.memoryLimit, 2 * kGiB) << c.what;
        EXPECT_EQ(limits.memoryLeft, 2 * kGiB - 500 * kMiB) << c.what;
        EXPECT_EQ(limits.commitLimit, 3 * kGiB) << c.what;
        EXPECT_EQ(limits.commitLeft, 2 * kGiB) << c.what;
    }
    layer::CgroupMemory none = layer::ReadCgroupMemory("4:memory:/\n", fx.root);
    EXPECT_EQ(none.memoryLimit, layer::kNoLimit);
    EXPECT_EQ(none.memoryLeft, layer::kNoLimit);
}

TEST(KernelMemoryStatus, FiguresCombineMachineAndCgroup)
{
    layer::MachineMemory machine{16 * kGiB, 8 * kGiB, 4 * kGiB, 2 * kGiB};
    MEMORYSTATUSEX status{};

    layer::ComposeMemoryStatus(machine, layer::CgroupMemory{}, {}, uint64_t{1} << 47, kGiB, &status);
    EXPECT_EQ(status.ullTotalPhys, 16 * kGiB);
    EXPECT_EQ(status.ullAvailPhys, 8 * kGiB);
    EXPECT_EQ(status.ullTotalPageFile, 20 * kGiB);
    EXPECT_EQ(status.ullAvailPageFile, 10 * kGiB);
    EXPECT_EQ(status.ullTotalVirtual, uint64_t{1} << 47);
    EXPECT_EQ(status.ullAvailVirtual, (uint64_t{1} << 47) - kGiB);
    EXPECT_EQ(status.dwMemoryLoad, 50u);

    // A cgroup of 4 GiB with 1 GiB left, swap unlimited by it: the page file is the cgroup's
    // memory plus the machine's swap, never more than the machine's commit limit.
    layer::CgroupMemory cgroup{4 * kGiB, kGiB, layer::kNoLimit, layer::kNoLimit};
    layer::ComposeMemoryStatus(machine, cgroup, {}, uint64_t{1} << 47, kGiB, &status);
    EXPECT_EQ(status.ullTotalPhys, 4 * kGiB);
    EXPECT_EQ(status.ullAvailPhys, kGiB);
    EXPECT_EQ(status.ullTotalPageFile, 8 * kGiB);
    EXPECT_EQ(status.ullAvailPageFile, 3 * kGiB);
    EXPECT_EQ(status.dwMemoryLoad, 75u);

    // A cgroup larger than the machine changes nothing; one without swap caps the page file.
    layer::ComposeMemoryStatus(machine, {64 * kGiB, 60 * kGiB, 2 * kGiB, kGiB / 2}, {}, kGiB, 2 * kGiB, &status);
    EXPECT_EQ(status.ullTotalPhys, 16 * kGiB);
    EXPECT_EQ(status.ullAvailPhys, 8 * kGiB);
    EXPECT_EQ(status.ullTotalPageFile, 2 * kGiB);
    EXPECT_EQ(status.ullAvailPageFile, kGiB / 2);
    EXPECT_EQ(status.ullAvailVirtual, 0u) << "VmSize above the address space limit leaves none";
}

#endif

TEST(KernelMemoryStatus, LiveFiguresAreConsistent)
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
    EXPECT_LE(status.ullAvailPageFile, status.ullTotalPageFile);
    EXPECT_GT(status.ullAvailVirtual, 0u);
    EXPECT_LE(status.ullAvailVirtual, status.ullTotalVirtual);
    EXPECT_LE(status.dwMemoryLoad, 100u);

    MEMORYSTATUS old{};
    GlobalMemoryStatus(&old);
    EXPECT_EQ(old.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(old.dwTotalPhys, status.ullTotalPhys);
    EXPECT_EQ(old.dwTotalVirtual, status.ullTotalVirtual);
    EXPECT_LE(old.dwMemoryLoad, 100u);

    status.dwLength = sizeof(MEMORYSTATUS);
    EXPECT_FALSE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

#ifndef _WIN32

constexpr uint64_t kRealLimit = 256 * kMiB;

TEST(KernelMemoryStatus, RealCgroupLimitLowersTheFigures)
{
    std::string skip;
    int code = RunInCgroup(
        kRealLimit,
        [] {
            MEMORYSTATUSEX status{};
            status.dwLength = sizeof status;
            if (!GlobalMemoryStatusEx(&status)) return 11;
            if (status.ullTotalPhys != kRealLimit) return 12;
            if (status.ullAvailPhys > kRealLimit) return 13;
            if (status.dwMemoryLoad > 100) return 14;
            return 0;
        },
        &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(code, 0) << "see the return codes of the child";
}

// Blocks granted but not yet touched are spoken for: the third of three 80 MB blocks does not
// fit in 256 MB, although the cgroup's usage has hardly moved; touching what was granted never
// kills, and a freed block makes room again. A bitmap is charged the same way.
TEST(KernelMemoryStatus, RealCgroupRefusesCommitsBeyondItsLimit)
{
    std::string skip;
    int code = RunInCgroup(
        kRealLimit,
        [] {
            const SIZE_T block = 80 * kMiB;
            auto *a = static_cast<BYTE *>(VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE));
            auto *b = static_cast<BYTE *>(VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE));
            if (!a || !b) return 20;
            SetLastError(0);
            if (VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE) != nullptr) return 21;
            if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY) return 22;
            // A reservation takes no memory and is still granted.
            void *reserved = VirtualAlloc(nullptr, block, MEM_RESERVE, PAGE_NOACCESS);
            if (!reserved || !VirtualFree(reserved, 0, MEM_RELEASE)) return 23;
            std::memset(a, 1, block);
            std::memset(b, 2, block);
            BITMAPINFOHEADER header{sizeof header, 6000, 6000, 1, 32, BI_RGB, 0, 0, 0, 0, 0};  // 137 MB of pixels
            SetLastError(0);
            if (CreateDIBitmap(nullptr, &header, 0, nullptr, nullptr, DIB_RGB_COLORS) != nullptr) return 24;
            if (GetLastError() != ERROR_NOT_ENOUGH_MEMORY) return 25;
            if (!VirtualFree(a, 0, MEM_RELEASE)) return 26;
            HBITMAP bitmap = CreateDIBitmap(nullptr, &header, 0, nullptr, nullptr, DIB_RGB_COLORS);
            if (!bitmap || !DeleteObject(bitmap)) return 27;
            auto *c = static_cast<BYTE *>(VirtualAlloc(nullptr, block, MEM_COMMIT, PAGE_READWRITE));
            if (!c) return 28;
            std::memset(c, 3, block);
            return 0;
        },
        &skip);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(code, 0) << "see the return codes of the child (137: killed)";
}

// A direct read larger than the group's memory, as the load of a large image: the kernel's
// reclaim alone cannot keep pace with the device and kills; the layer pages the read pages out.
constexpr const char *kDirectReadFile = "kernel-cgroup-direct-read.bin";

TEST(KernelMemoryStatus, RealCgroupWithSwapTakesADirectReadBeyondItsLimit)
{
    if (layer::ParseMeminfo(layer::ReadTextFile("/proc/meminfo")).swapFree < 2 * kRealLimit)
        GTEST_SKIP() << "needs 512 MB of free swap";
    std::string skip;
    int code = RunInCgroup(
        kRealLimit,
        [] {
            const SIZE_T size = 2 * kRealLimit;
            auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
            if (!block) return 30;
            if (!realcgroup::TransferUnbuffered(kDirectReadFile, block, size, true)) return 31;
            if (!realcgroup::TransferUnbuffered(kDirectReadFile, block, size, false)) return 32;
            return 0;
        },
        &skip, true);
    DeleteFileA(kDirectReadFile);
    if (!skip.empty()) GTEST_SKIP() << skip;
    EXPECT_EQ(code, 0) << "see the return codes of the child (137: killed)";
}

#endif
}  // namespace
