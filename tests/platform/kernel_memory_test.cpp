// VirtualAlloc and VirtualFree: fresh zeroed pages, whole-block release, refusals and counters.
#include "layer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

namespace {

TEST(KernelMemory, BlocksArePageAlignedZeroedAndWritable) {
    const SIZE_T size = 3 * 4096 + 17;  // not a page multiple: the tail page must be usable too
    long before = layer::LiveCount(layer::Kind::Memory);
    auto *block = static_cast<BYTE *>(VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
    ASSERT_NE(block, nullptr) << GetLastError();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)), 0u);
    for (SIZE_T i = 0; i < size; ++i) ASSERT_EQ(block[i], 0) << "at " << i;
    block[0] = 1;
    block[size - 1] = 2;
    EXPECT_EQ(layer::LiveCount(layer::Kind::Memory), before + 1);
    EXPECT_TRUE(VirtualFree(block, 0, MEM_RELEASE)) << GetLastError();
    EXPECT_EQ(layer::LiveCount(layer::Kind::Memory), before);
}

TEST(KernelMemory, ReleaseNeedsSizeZeroAndABlockStart) {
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

TEST(KernelMemory, RefusedAllocationReportsNotEnoughMemory) {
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

TEST(KernelMemory, BadArgumentsAreInvalidParameter) {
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

}  // namespace
