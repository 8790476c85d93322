// VirtualAlloc and VirtualFree: fresh zeroed pages, whole-block release, refusals and counters.
#include "platform/layer.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // the commit accounting is our layer's own: built natively only
#include "platform/kernel/memoryfigures.h"
#endif

#include <cstdint>
#include <cstring>

namespace {

TEST(KernelMemory, BlocksArePageAlignedZeroedAndWritable)
{
    const SIZE_T size = 3 * 4096 + 17;  // not a page multiple: the tail page must be usable too
    long before = layer::LiveCount(layer::Kind::Memory);
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(block, nullptr) << GetLastError();
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % system.dwPageSize, 0u);
    for (SIZE_T i = 0; i < size; ++i)
        ASSERT_EQ(block[i], 0) << "at " << i;
    block[0] = 1;
    block[size - 1] = 2;
#ifndef _WIN32  // our layer's count
    EXPECT_EQ(layer::LiveCount(layer::Kind::Memory), before + 1);
#endif
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE)) << GetLastError();
    EXPECT_EQ(layer::LiveCount(layer::Kind::Memory), before);
}

// Win32 documents that these calls fail, not with which code: the codes are our layer's reading
// (Wine answers ERROR_INVALID_ADDRESS for an address that is no block's, ERROR_INVALID_PARAMETER
// for a size beyond any address space), and these cases are built natively only.
#ifndef _WIN32
TEST(KernelMemory, ReleaseNeedsSizeZeroAndABlockStart)
{
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, 8192, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    long live = layer::LiveCount(layer::Kind::Memory);
    struct Case {
        const char *what;
        void *address;
        SIZE_T size;
        DWORD type;
    } refused[] = {
        {"non-zero size", block, 8192, MEM_RELEASE},
        {"inside the block", block + 4096, 0, MEM_RELEASE},
        {"unknown address", &live, 0, MEM_RELEASE},
        {"null", nullptr, 0, MEM_RELEASE},
        {"no free type", block, 0, 0},
    };
    for (const Case &c : refused) {
        SetLastError(0);
        EXPECT_FALSE(VirtualFree(c.address, c.size, c.type)) << c.what;
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER) << c.what;
    }
    EXPECT_EQ(layer::LiveCount(layer::Kind::Memory), live);
    block[8191] = 1;  // still mapped after the refusals
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    EXPECT_FALSE(VirtualFree(block, 0, MEM_RELEASE)) << "a second release must fail";
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST(KernelMemory, RefusedAllocationReportsNotEnoughMemory)
{
    // Far beyond any user address space: the system must refuse it.
    SIZE_T huge = SIZE_T{1} << 60;
    long live = layer::LiveCount(layer::Kind::Memory);
    SetLastError(0);
    EXPECT_EQ(VirtualAlloc(nullptr, huge, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(VirtualAlloc(nullptr, SIZE_MAX, MEM_COMMIT, PAGE_READWRITE), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_ENOUGH_MEMORY);
    EXPECT_EQ(layer::LiveCount(layer::Kind::Memory), live);
}

TEST(KernelMemory, BadArgumentsAreInvalidParameter)
{
    int local = 0;
    struct Case {
        const char *what;
        void *address;
        SIZE_T size;
        DWORD type;
        DWORD protect;
    } cases[] = {
        {"size 0", nullptr, 0, MEM_COMMIT, PAGE_READWRITE},
        {"no allocation type", nullptr, 4096, 0, PAGE_READWRITE},
        {"unknown protection", nullptr, 4096, MEM_COMMIT, 0x80},
        {"fixed address", &local, 4096, MEM_COMMIT, PAGE_READWRITE},
    };
    for (const Case &c : cases) {
        SetLastError(0);
        EXPECT_EQ(VirtualAlloc(c.address, c.size, c.type, c.protect), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER) << c.what;
    }
}

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGiB = uint64_t{1} << 30;

// The commit left is the smaller of the machine's and the cgroup's, swap counted on both.
TEST(KernelCommitCharge, CommitLeftIsTheSmallerOfMachineAndCgroup)
{
    const uint64_t none = layer::kNoLimit;
    struct Case {
        const char *what;
        layer::MachineMemory machine;  // total, available, swap total, swap free
        layer::CgroupMemory cgroup;    // memory limit, memory left, commit limit, commit left
        uint64_t left;
    } cases[] = {
        {"machine alone, no swap", {24 * kGiB, 20 * kGiB, 0, 0}, {}, 20 * kGiB},
        {"machine with swap", {16 * kGiB, 8 * kGiB, 4 * kGiB, 3 * kGiB}, {}, 11 * kGiB},
        {"cgroup, no swap on the machine",
         {24 * kGiB, 20 * kGiB, 0, 0},
         {300 * kMiB, 200 * kMiB, none, none},
         200 * kMiB},
        {"cgroup may use the machine's swap",
         {24 * kGiB, 20 * kGiB, 2 * kGiB, kGiB},
         {256 * kMiB, 100 * kMiB, none, none},
         100 * kMiB + kGiB},
        {"cgroup's own swap limit binds",
         {24 * kGiB, 20 * kGiB, 2 * kGiB, kGiB},
         {256 * kMiB, 100 * kMiB, 512 * kMiB, 300 * kMiB},
         300 * kMiB},
        {"machine tighter than the cgroup", {8 * kGiB, 50 * kMiB, 0, 0}, {4 * kGiB, 3 * kGiB, none, none}, 50 * kMiB},
        {"cgroup used up", {24 * kGiB, 20 * kGiB, 0, 0}, {300 * kMiB, 0, none, none}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layer::CommitLeft(c.machine, c.cgroup), c.left) << c.what;
}

// A block fits when it, the untouched part of earlier blocks and a reserve fit in what is left.
TEST(KernelCommitCharge, BlockFitsOnlyBesideUntouchedCommitsAndTheReserve)
{
    const uint64_t reserve = 16 * kMiB;
    struct Case {
        const char *what;
        uint64_t bytes, left, untouched;
        bool fits;
    } cases[] = {
        {"plenty left", 64 * kMiB, kGiB, 0, true},
        {"just fits beside the reserve", 84 * kMiB, 100 * kMiB, 0, true},
        {"one page into the reserve", 84 * kMiB + 4096, 100 * kMiB, 0, false},
        {"earlier untouched blocks are spoken for", 64 * kMiB, 200 * kMiB, 128 * kMiB, false},
        {"the same once they are touched", 64 * kMiB, 200 * kMiB, 0, true},
        {"less left than the reserve", 4096, 8 * kMiB, 0, false},
        {"untouched beyond what is left", 4096, 100 * kMiB, 200 * kMiB, false},
        {"no wrap-around for a huge block", UINT64_MAX, kGiB, 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layer::CommitFits(c.bytes, c.left, c.untouched, reserve), c.fits) << c.what;
}

// The reserve is an eighth of the memory and at most 16 MB: the smallest cap keeps room for
// its first images.
TEST(KernelCommitCharge, ReserveScalesWithTheMemoryUpTo16MB)
{
    struct Case {
        uint64_t memory, reserve;
    } cases[] = {
        {24 * kGiB, 16 * kMiB}, {256 * kMiB, 16 * kMiB}, {128 * kMiB, 16 * kMiB},
        {64 * kMiB, 8 * kMiB},  {16 * kMiB, 2 * kMiB},   {layer::kNoLimit, 16 * kMiB},
    };
    for (const Case &c : cases)
        EXPECT_EQ(layer::CommitReserve(c.memory), c.reserve) << c.memory;
}

// The figures count a page once it is touched; until then the layer counts it itself.
TEST(KernelCommitCharge, UntouchedPagesOfLiveBlocksAreCounted)
{
    const SIZE_T size = 32 * kMiB;
    uint64_t before = layer::UntouchedCommit(layer::ReadMachineMemory());
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(layer::UntouchedCommit(layer::ReadMachineMemory()), before + size);
    std::memset(block, 1, size / 2);
    EXPECT_EQ(layer::UntouchedCommit(layer::ReadMachineMemory()), before + size / 2);
    void *reserved = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS);
    ASSERT_NE(reserved, nullptr);
    EXPECT_EQ(layer::UntouchedCommit(layer::ReadMachineMemory()), before + size / 2) << "a reservation is not a commit";
    EXPECT_TRUE(VirtualFree(reserved, 0, MEM_RELEASE));
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE));
    EXPECT_EQ(layer::UntouchedCommit(layer::ReadMachineMemory()), before);
}

#endif
}  // namespace
