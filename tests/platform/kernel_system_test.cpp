// System facts and small services: version, processor, disk space, modules, the current
// directory and the clock. What they are compared with on Linux (uname, sysconf, statvfs,
// /proc), our layer's counts and its own limits are built natively only.
#include "platform/layer.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include "platform/kernel/kernelrelease.h"

#include <sys/statvfs.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <csignal>
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

#ifndef _WIN32
TEST(KernelSystem, ReleaseNumbers)
{
    struct Case {
        const char *release;
        DWORD major, minor, build;
    } cases[] = {
        {"6.1.0-18-amd64", 6, 1, 0}, {"6.18.44-fc-v4990", 6, 18, 44}, {"5.15", 5, 15, 0},
        {"4.19.0.7", 4, 19, 0},      {"3.10.0-1160.el7", 3, 10, 0},   {"", 0, 0, 0},
        {"rc-6.1", 0, 0, 0},
    };
    for (const Case &c : cases) {
        layer::ReleaseNumbers got = layer::ParseKernelRelease(c.release);
        EXPECT_EQ(got.major, c.major) << c.release;
        EXPECT_EQ(got.minor, c.minor) << c.release;
        EXPECT_EQ(got.build, c.build) << c.release;
    }
}

TEST(KernelSystem, VersionFromUname)
{
    OSVERSIONINFOA info;
    std::memset(&info, 0x7f, sizeof info);  // the text must be terminated by the call
    info.dwOSVersionInfoSize = 148;
    ASSERT_TRUE(GetVersionExA(&info));
    utsname names{};
    uname(&names);
    layer::ReleaseNumbers release = layer::ParseKernelRelease(names.release);
    EXPECT_EQ(info.dwMajorVersion, release.major);
    EXPECT_EQ(info.dwMinorVersion, release.minor);
    EXPECT_EQ(info.dwBuildNumber, release.build);
    EXPECT_GT(info.dwMajorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, (DWORD)VER_PLATFORM_WIN32_NT);
    ASSERT_LT(std::strlen(info.szCSDVersion), 128u);
    EXPECT_EQ(std::string(info.szCSDVersion), std::string(names.version).substr(0, 127));

    info.dwOSVersionInfoSize = 147;
    EXPECT_FALSE(GetVersionExA(&info));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

#endif

TEST(KernelSystem, SystemInfo)
{
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
#ifndef _WIN32
    EXPECT_EQ(info.dwPageSize, static_cast<DWORD>(sysconf(_SC_PAGESIZE)));
    EXPECT_EQ(info.dwNumberOfProcessors, static_cast<DWORD>(sysconf(_SC_NPROCESSORS_ONLN)));
#endif
    EXPECT_EQ(info.dwPageSize % 4096, 0u);
    // The mask has a bit for each processor (of the first 64).
    EXPECT_GE(info.dwNumberOfProcessors, 1u);
    EXPECT_EQ(static_cast<DWORD>(__builtin_popcountll(info.dwActiveProcessorMask)),
              std::min<DWORD>(info.dwNumberOfProcessors, 64));
    EXPECT_LT(info.lpMinimumApplicationAddress, info.lpMaximumApplicationAddress);
#if defined(__x86_64__)
    EXPECT_EQ(info.dwProcessorType, (DWORD)PROCESSOR_AMD_X8664);
    EXPECT_EQ(info.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
    EXPECT_GE(info.wProcessorLevel, 6);  // every x86-64 processor is family 6 or later
#endif
}

TEST(KernelSystem, DiskFreeSpaceOfTheCurrentDirectory)
{
    ULARGE_INTEGER callerFree{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(nullptr, &callerFree, &total, &totalFree));
#ifndef _WIN32
    struct statvfs volume {};
    statvfs(".", &volume);
    EXPECT_EQ(total.QuadPart, uint64_t{volume.f_blocks} * volume.f_frsize);
#endif
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(callerFree.QuadPart, totalFree.QuadPart);
    EXPECT_LE(totalFree.QuadPart, total.QuadPart);

    EXPECT_FALSE(GetDiskFreeSpaceExA("/no/such/folder", &callerFree, nullptr, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
}

// "GetDiskFreeSpace cannot report volume sizes that are greater than 2 GB" (Obtaining Volume
// Information): the 32-bit call tells at most 2 GB, and the truth when it is less.
TEST(KernelSystem, TheOldDiskCallTellsAtMostTwoGigabytes)
{
    ULARGE_INTEGER callerFree{}, total{}, totalFree{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(nullptr, &callerFree, &total, &totalFree));
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    ASSERT_TRUE(GetDiskFreeSpaceA(nullptr, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters));
    uint64_t cluster = uint64_t{sectorsPerCluster} * bytesPerSector;
#ifndef _WIN32
    struct statvfs volume {};
    statvfs(".", &volume);
    EXPECT_EQ(cluster, uint64_t{volume.f_frsize});
#endif
    EXPECT_LT(uint64_t{freeClusters} * cluster, uint64_t{1} << 31);
    EXPECT_LT(uint64_t{totalClusters} * cluster, uint64_t{1} << 31);
    uint64_t capped = 0x7fffffff / cluster * cluster;
    if (callerFree.QuadPart > 2 * capped) {
        EXPECT_EQ(uint64_t{freeClusters} * cluster, capped);
    }
    if (total.QuadPart > 2 * capped) {
        EXPECT_EQ(uint64_t{totalClusters} * cluster, capped);
    }
}

TEST(KernelSystem, KernelLibraryGivesTheDiskCall)
{
    using DiskFreeEx = BOOL(WINAPI *)(LPCSTR, PULARGE_INTEGER, PULARGE_INTEGER, PULARGE_INTEGER);
    for (const char *name : {"KERNEL32.DLL", "kernel32.dll", "Kernel32"}) {
        HMODULE kernel = LoadLibraryA(name);
        ASSERT_NE(kernel, nullptr) << name;
        FARPROC proc = GetProcAddress(kernel, "GetDiskFreeSpaceExA");
        ASSERT_NE(proc, nullptr);
        ULARGE_INTEGER free{};
        EXPECT_TRUE(reinterpret_cast<DiskFreeEx>(reinterpret_cast<void (*)()>(proc))(nullptr, &free, nullptr, nullptr));
        EXPECT_EQ(GetProcAddress(kernel, "NoSuchCallA"), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_PROC_NOT_FOUND);
        EXPECT_TRUE(FreeLibrary(kernel));
    }
    EXPECT_EQ(LoadLibraryA("USER33.DLL"), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_MOD_NOT_FOUND);
}

#ifndef _WIN32
// Our layer's one library: it holds the program's calls only, counts what is loaded, and refuses
// one FreeLibrary too many.
TEST(KernelSystem, KernelLibraryIsCountedAndHoldsTheProgramsCalls)
{
    long live = layer::LiveCount(layer::Kind::Module);
    HMODULE kernel = LoadLibraryA("KERNEL32.DLL");
    EXPECT_EQ(layer::LiveCount(layer::Kind::Module), live + 1);
    EXPECT_EQ(reinterpret_cast<void (*)()>(GetProcAddress(kernel, "GetDiskFreeSpaceExA")),
              reinterpret_cast<void (*)()>(&GetDiskFreeSpaceExA));
    EXPECT_EQ(GetProcAddress(kernel, "GetDiskFreeSpaceExW"), nullptr);
    EXPECT_TRUE(FreeLibrary(kernel));
    EXPECT_EQ(layer::LiveCount(layer::Kind::Module), live);
    EXPECT_FALSE(FreeLibrary(GetModuleHandleA("KERNEL32.DLL"))) << "one FreeLibrary too many";
    EXPECT_EQ(layer::LiveCount(layer::Kind::Module), live);
}
#endif

TEST(KernelSystem, ProgramModuleAndItsFileName)
{
    HMODULE program = GetModuleHandleA(nullptr);
    EXPECT_NE(program, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), program);

    char expected[4096] = {};
    DWORD length = GetModuleFileNameA(nullptr, expected, sizeof expected);
    EXPECT_EQ(length, std::strlen(expected));
    EXPECT_TRUE(std::filesystem::exists(expected)) << expected;
#ifndef _WIN32
    char running[4096] = {};
    ASSERT_GT(readlink("/proc/self/exe", running, sizeof running - 1), 0);
    EXPECT_STREQ(expected, running);
#endif
}

// "If the buffer is too small to hold the module name, the string is truncated to nSize
// characters including the terminating null character, the function returns nSize, and the
// function sets the last error to ERROR_INSUFFICIENT_BUFFER" (GetModuleFileName).
TEST(KernelSystem, ProgramFileNameIsCutToASmallBuffer)
{
    char expected[4096] = {};
    ASSERT_GT(GetModuleFileNameA(nullptr, expected, sizeof expected), 4u);
    char small[5];
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::string(small), std::string(expected, 4)) << "cut and terminated";
}

TEST(KernelSystem, CurrentDirectorySizesAndChanges)
{
    char start[4096];
    DWORD length = GetCurrentDirectoryA(sizeof start, start);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, std::strlen(start));
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    char tooSmall[4] = {'x', 'x', 'x', 0};
    EXPECT_EQ(GetCurrentDirectoryA(length < 4 ? 1 : 4, tooSmall), length + 1);
    EXPECT_EQ(GetCurrentDirectoryA(length + 1, start), length) << "exactly enough room";

    testfiles::TempFolder folder("kernel-directory-");
    ASSERT_TRUE(SetCurrentDirectoryA(folder.path().string().c_str()));
    EXPECT_EQ(std::filesystem::current_path(), folder.path());
    EXPECT_FALSE(SetCurrentDirectoryA("/no/such/folder"));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectoryA(folder.File("missing").c_str()));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
    ASSERT_TRUE(SetCurrentDirectoryA(start));
#ifndef _WIN32
    ASSERT_TRUE(SetCurrentDirectoryA("/"));
    char now[8];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof now, now), 1u);
    EXPECT_STREQ(now, "/");
    ASSERT_TRUE(SetCurrentDirectoryA(start));
#endif
}

TEST(KernelSystem, ClockCountsAndSleepWaits)
{
    LARGE_INTEGER frequency{}, before{}, after{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency.QuadPart, 0);
    DWORD tickBefore = GetTickCount();
    QueryPerformanceCounter(&before);
    Sleep(30);
    QueryPerformanceCounter(&after);
    DWORD tickAfter = GetTickCount();
    // Only a lower bound: Sleep may wait longer, never shorter. GetTickCount moves with the
    // system timer, which may tick as seldom as every 16 ms.
    EXPECT_GE(after.QuadPart - before.QuadPart, frequency.QuadPart * 30 / 1000);
    EXPECT_GE(tickAfter - tickBefore, 30u - 16u);
}

#ifndef _WIN32
// Our layer counts the monotonic clock's nanoseconds.
TEST(KernelSystem, ClockCountsNanoseconds)
{
    LARGE_INTEGER frequency{};
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency.QuadPart, 1000000000);
}

// A signal in the middle must not cut the wait short.
TEST(KernelSystem, SleepResumesAfterASignal)
{
    struct sigaction action {};
    action.sa_handler = [](int) {};
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    sigaction(SIGALRM, &action, &previous);  // no SA_RESTART: nanosleep returns EINTR
    itimerval timer{{0, 0}, {0, 10000}};
    setitimer(ITIMER_REAL, &timer, nullptr);
    LARGE_INTEGER before{}, after{};
    QueryPerformanceCounter(&before);
    Sleep(60);
    QueryPerformanceCounter(&after);
    sigaction(SIGALRM, &previous, nullptr);
    EXPECT_GE(after.QuadPart - before.QuadPart, 60000000);
}

#endif
}  // namespace
