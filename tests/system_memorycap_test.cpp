// Where the Linux memory cap makes its group: the hierarchy from mountinfo and /proc/self/cgroup
// fixtures, and the parent folder for v1 (nested) and v2 (beside the process's own group); when
// the capped machine can page; and, as root, that a capped process whose pages outgrow the cap is
// held at it, never killed.
#include "system/memorycap.h"
#include "system/memorycap_posix.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

const char *const V1Mounts =
    "25 1 0:23 / /sys/fs/cgroup ro,nosuid - tmpfs tmpfs ro,mode=755\n"
    "30 25 0:27 / /sys/fs/cgroup/cpu,cpuacct rw - cgroup cgroup rw,cpu,cpuacct\n"
    "33 25 0:30 / /sys/fs/cgroup/memory rw,nosuid - cgroup cgroup rw,memory\n"
    "34 25 0:31 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n";
const char *const V2Mounts = "26 1 0:24 / /sys/fs/cgroup rw,nosuid,nodev - cgroup2 cgroup2 rw,nsdelegate\n";

TEST(MemoryCapPosix, HierarchyAndParentOfTheOwnGroup)
{
    struct Case {
        const char *what;
        const char *mounts;
        const char *groups;
        const char *mount;
        bool v1;
        const char *parent;
    } cases[] = {
        {"v1 memory, nested in the process's group", V1Mounts, "5:cpu,cpuacct:/x\n4:memory:/batch/job\n0::/\n",
         "/sys/fs/cgroup/memory", true, "/sys/fs/cgroup/memory/batch/job"},
        {"v1 memory at the top", V1Mounts, "4:memory:/\n", "/sys/fs/cgroup/memory", true, "/sys/fs/cgroup/memory"},
        {"v2 beside the process's group", V2Mounts, "0::/user.slice/user-1000.slice/session-2.scope\n",
         "/sys/fs/cgroup", false, "/sys/fs/cgroup/user.slice/user-1000.slice"},
        {"v2 one level down", V2Mounts, "0::/job\n", "/sys/fs/cgroup", false, "/sys/fs/cgroup"},
        {"v2 at the root", V2Mounts, "0::/\n", "/sys/fs/cgroup", false, "/sys/fs/cgroup"},
        {"hybrid without a v1 memory controller", V1Mounts, "5:cpu,cpuacct:/\n0::/app\n", "/sys/fs/cgroup/unified",
         false, "/sys/fs/cgroup/unified"},
        {"no cgroup mount at all", "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n", "0::/\n", "", false, ""},
    };
    for (const Case &c : cases) {
        MemoryHierarchy h = FindMemoryHierarchy(c.mounts, c.groups);
        EXPECT_EQ(h.mount, c.mount) << c.what;
        EXPECT_EQ(h.v1, c.v1) << c.what;
        EXPECT_EQ(OwnGroupParent(h), c.parent) << c.what;
    }
}

// The warning that sizes beyond the cap are refused rests on this.
TEST(MemoryCap, PagingNeedsAPageFileOfAtLeastAMegabyte)
{
    const DWORDLONG cap = 256ull << 20;
    struct Case {
        const char *what;
        DWORDLONG pageFile;
        bool pages;
    } cases[] = {
        {"no swap: the page file is the memory", cap, false},
        {"Wine without swap: 8 KB over the memory", cap + 8192, false},
        {"a 1 MB swap file", cap + (1ull << 20), true},
        {"a 1 GB swap file", cap + (1ull << 30), true},
    };
    for (const Case &c : cases) {
        MEMORYSTATUSEX status = {};
        status.ullTotalPhys = cap;
        status.ullTotalPageFile = c.pageFile;
        EXPECT_EQ(CappedMachineCanPage(status), c.pages) << c.what;
    }
}

// Memory the layer cannot refuse (here a plain anonymous mapping, in a run the program's stack, the
// kernel's own books, pages paged back in) may still push a capped process past its cap. Windows
// then trims the working set and the process waits; it is never ended for it. Nor is it here, and
// its memory figures stay those of the capped machine.
TEST(MemoryCapPosix, ProcessOutgrowingItsCapIsHeldNotKilled)
{
    if (geteuid() != 0) GTEST_SKIP() << "a memory cgroup of the process's own needs root here";
    constexpr int CapMB = 64;
    constexpr size_t Beyond = size_t{CapMB + 32} << 20;
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        char refusal[600];
        char verdict = CapPhysicalMemory(CapMB, refusal, sizeof refusal) ? 'c' : 'r';
        (void)!write(ends[1], &verdict, 1);
        if (verdict != 'c') _exit(0);
        void *block = mmap(nullptr, Beyond, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) _exit(3);
        std::memset(block, 1, Beyond);
        // Whatever room it was given, the process still sees the capped machine.
        MEMORYSTATUSEX status = {};
        ReadMemoryStatus(&status);
        _exit(status.ullTotalPhys == (unsigned long long)CapMB << 20 && status.dwMemoryLoad <= 100 ? 0 : 4);
    }
    close(ends[1]);
    char verdict = 0;
    ssize_t got = read(ends[0], &verdict, 1);
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got == 1 && verdict == 'r') GTEST_SKIP() << "no memory cgroup can be made here";
    ASSERT_EQ(got, 1);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
