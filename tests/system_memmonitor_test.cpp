// The MemoryMonitor's extremes over a sequence of samples, with figures past 32 bits.
#include "system/memmonitor.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t GiB = 1ull << 30;

MEMORYSTATUSEX Record(DWORD load, uint64_t availPhys, uint64_t availPageFile, uint64_t availVirtual)
{
    MEMORYSTATUSEX status = {};
    status.dwLength = sizeof status;
    status.dwMemoryLoad = load;
    status.ullTotalPhys = 8 * GiB;
    status.ullTotalPageFile = 12 * GiB;
    status.ullTotalVirtual = 128 * 1024 * GiB;
    status.ullAvailPhys = availPhys;
    status.ullAvailPageFile = availPageFile;
    status.ullAvailVirtual = availVirtual;
    return status;
}

TEST(MemoryMonitorTest, KeepsTheExtremesOfEverySample)
{
    MemoryMonitor::MaxMemoryLoad = 99;  // left over from nothing: Init starts afresh
    MemoryMonitor::Status = Record(10, 6 * GiB, 10 * GiB, 127 * 1024 * GiB);
    MemoryMonitor::Init();
    EXPECT_EQ(MemoryMonitor::MaxMemoryLoad, 10u);
    EXPECT_EQ(MemoryMonitor::MinAvailPhys, 6 * GiB);

    const MEMORYSTATUSEX later[] = {
        Record(95, 3 * GiB, 5 * GiB, 100 * 1024 * GiB),
        // Larger figures whose low 32 bits are tiny: a 32-bit comparison would take them.
        Record(50, 4 * GiB + 1, 8 * GiB + 2, 101 * 1024 * GiB),
        Record(94, 3 * GiB + 5, 6 * GiB, 120 * 1024 * GiB),
    };
    for (const MEMORYSTATUSEX &status : later) {
        MemoryMonitor::Status = status;
        MemoryMonitor::FoldStatus();
    }
    EXPECT_EQ(MemoryMonitor::MaxMemoryLoad, 95u);
    EXPECT_EQ(MemoryMonitor::MinAvailPhys, 3 * GiB);
    EXPECT_EQ(MemoryMonitor::MinAvailPageFile, 5 * GiB);
    EXPECT_EQ(MemoryMonitor::MinAvailVirtual, 100 * 1024 * GiB);
}

TEST(MemoryMonitorTest, InitSeedsTheMinimaFromTheTotals)
{
    // Free figures above the totals (a page file that grew): the totals stay the minima.
    MemoryMonitor::Status = Record(20, 9 * GiB, 13 * GiB, 129 * 1024 * GiB);
    MemoryMonitor::Init();
    EXPECT_EQ(MemoryMonitor::MinAvailPhys, 8 * GiB);
    EXPECT_EQ(MemoryMonitor::MinAvailPageFile, 12 * GiB);
    EXPECT_EQ(MemoryMonitor::MinAvailVirtual, 128 * 1024 * GiB);
}

TEST(MemoryMonitorTest, SampleReadsTheSystemAndFoldsIt)
{
    MemoryMonitor::ReadStatus();
    MemoryMonitor::Init();
    MemoryMonitor::Sample();
    const MEMORYSTATUSEX &status = MemoryMonitor::Status;
    EXPECT_EQ(status.dwLength, sizeof(MEMORYSTATUSEX));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(MemoryMonitor::MinAvailPhys, status.ullAvailPhys);
    EXPECT_GE(MemoryMonitor::MaxMemoryLoad, status.dwMemoryLoad);
}

}  // namespace
