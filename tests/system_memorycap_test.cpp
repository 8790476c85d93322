// Where the Linux memory cap makes its group: the hierarchy from mountinfo and /proc/self/cgroup
// fixtures, and the parent folder for v1 (nested) and v2 (beside the process's own group); when
// the capped machine can page; and, as root, that a capped process whose pages outgrow the cap is
// held at it, never killed.
#include "system/memorycap.h"
#include "system/memorycap_posix.h"

#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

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

// Each hierarchy's hint names the systemd property of its own limit file.
TEST(MemoryCapPosix, RefusalNamesTheSameCapForItsHierarchy)
{
    MemoryHierarchy v1{"/sys/fs/cgroup/memory", true, "/batch"}, v2{"/sys/fs/cgroup", false, "/job"}, none{};
    struct Case {
        const char *what;
        const MemoryHierarchy &h;
        int err;
        const char *why, *command;
    } cases[] = {
        {"v1 without the rights", v1, EACCES, "this user may not make a memory cgroup under /where (Permission denied)",
         "The same cap: sudo systemd-run --scope -p MemoryLimit=96M pelrx ..."},
        {"v2 without the rights", v2, EPERM,
         "this user may not make a memory cgroup under /where (Operation not permitted)",
         "The same cap: systemd-run --user --scope -p MemoryMax=96M pelrx ..."},
        {"v2 read-only", v2, EROFS, "this user may not make a memory cgroup under /where (Read-only file system)",
         "MemoryMax=96M"},
        {"v1 another failure", v1, EBUSY, "no memory cgroup could be made under /where (Device or resource busy)",
         "MemoryLimit=96M"},
        {"no controller", none, ENOENT, "no memory cgroup controller is mounted", "MemoryMax=96M"},
    };
    for (const Case &c : cases) {
        std::string text = RefusalText(96, c.h, "/where", c.err);
        EXPECT_EQ(text.rfind(std::string("RAMCAP 96: ") + c.why + ".", 0), 0u) << c.what << ": " << text;
        EXPECT_NE(text.find(c.command), std::string::npos) << c.what << ": " << text;
    }
}

// The room the watcher gives over the cap belongs to no figure of the capped machine.
TEST(MemoryCapPosix, CappedStatusTakesTheRoomOffMemoryAndPageFileAlike)
{
    const unsigned long long MiB = 1ull << 20, cap = 96 * MiB;
    MEMORYSTATUSEX status = {};
    status.ullTotalPhys = cap + 8 * MiB;
    status.ullAvailPhys = 20 * MiB;
    status.ullTotalPageFile = cap + 8 * MiB + 288 * MiB;
    status.ullAvailPageFile = 150 * MiB;
    LowerStatusToCap(&status, cap);
    EXPECT_EQ(status.ullTotalPhys, cap);
    EXPECT_EQ(status.ullAvailPhys, 12 * MiB);
    EXPECT_EQ(status.ullTotalPageFile, cap + 288 * MiB);
    EXPECT_EQ(status.ullAvailPageFile, 142 * MiB);
    EXPECT_EQ(status.dwMemoryLoad, 87u);
    // Below the cap nothing changes.
    MEMORYSTATUSEX under = status;
    LowerStatusToCap(&under, 2 * cap);
    EXPECT_EQ(under.ullTotalPhys, status.ullTotalPhys);
    EXPECT_EQ(under.ullAvailPageFile, status.ullAvailPageFile);
}

unsigned long long LimitIn(const std::string &file)
{
    std::ifstream in(file);
    unsigned long long value = 0;
    in >> value;
    return value;
}

bool LimitBecomes(const std::string &file, unsigned long long value)
{
    for (int waited = 0; waited < 3000; waited += 10) {
        if (LimitIn(file) == value) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The watcher gives a program held at its limit room, and takes it back by itself once the
// kernel no longer holds it there, with no further event: a capped run must not drift above its
// cap. A group folder of plain files stands in for the cgroup.
TEST(MemoryCapPosix, WatcherTakesItsRoomBackOnceTheProgramIsNoLongerHeld)
{
    testfiles::TempFolder group("memorycap-watcher-");
    ASSERT_FALSE(group.path().empty());
    const std::string limitFile = group.File("memory.limit_in_bytes"), control = group.File("memory.oom_control");
    const unsigned long long cap = 100663296;  // 96 MB; the room keeps the number's width
    std::ofstream(limitFile) << cap << "\n";
    std::ofstream(control) << "oom_kill_disable 1\nunder_oom 1\n";
    int programEnd[2];
    ASSERT_EQ(pipe(programEnd), 0);
    int oomEvent = eventfd(0, EFD_CLOEXEC);
    ASSERT_GE(oomEvent, 0);
    std::thread watcher(WatchUntilProgramEnds, programEnd[0], oomEvent, group.path().string(), cap);
    uint64_t one = 1;
    ASSERT_EQ(write(oomEvent, &one, sizeof one), (ssize_t)sizeof one);
    EXPECT_TRUE(LimitBecomes(limitFile, cap + (8ull << 20))) << "no room given: " << LimitIn(limitFile);
    std::ofstream(control) << "oom_kill_disable 1\nunder_oom 0\n";
    EXPECT_TRUE(LimitBecomes(limitFile, cap)) << "the room was kept: " << LimitIn(limitFile);
    close(programEnd[1]);
    watcher.join();
    close(programEnd[0]);
    close(oomEvent);
}

// A group whose program and watcher were killed together goes at the next capped start; the
// group of a live process and every other name stay.
TEST(MemoryCapPosix, GroupsOfEndedRunsAreRemovedAndNoOther)
{
    testfiles::TempFolder parent("memorycap-groups-");
    ASSERT_FALSE(parent.path().empty());
    pid_t ended = fork();
    if (ended == 0) _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string gone = "pelrx-" + std::to_string(ended), live = "pelrx-" + std::to_string(getppid());
    for (const std::string &name : {gone, live, std::string("pelrx-"), std::string("pelrx-12x"), std::string("other")})
        std::filesystem::create_directory(parent.path() / name);
    RemoveGroupsOfEndedRuns(parent.path().string());
    EXPECT_FALSE(std::filesystem::exists(parent.path() / gone));
    for (const char *kept : {"pelrx-", "pelrx-12x", "other"})
        EXPECT_TRUE(std::filesystem::exists(parent.path() / kept)) << kept;
    EXPECT_TRUE(std::filesystem::exists(parent.path() / live));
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
