// RAMCAP on the real program: refused without the rights before anything runs; as root a
// capped run describes the capped machine, ends by itself with a complete entry (with swap or
// without), and its memory cgroup is gone afterwards, also when the program is killed.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace faults;
using testfiles::ReadAll;

// Small enough for the climb to reach the cap in a few seconds; with swap it pages up to 128 MB.
constexpr const char *CappedRun = "AUTO, RAMCAP 96, MAXSIZE 128, NOVESA, RUNSECS 1";

bool MachineHasSwap()
{
    std::ifstream meminfo("/proc/meminfo");
    for (std::string line; std::getline(meminfo, line);)
        if (line.rfind("SwapTotal:", 0) == 0) return std::atol(line.c_str() + 10) > 0;
    return false;
}

// The folder of the program's own memory cgroup ("pelrx-<pid>") once it has moved into it;
// empty when it has not within the time or has ended.
std::string OwnCgroupFolder(pid_t pid)
{
    const std::string own = "/pelrx-" + std::to_string(pid);
    for (int attempt = 0; attempt < 250; ++attempt) {
        std::ifstream groups("/proc/" + std::to_string(pid) + "/cgroup");
        for (std::string line; std::getline(groups, line);) {
            size_t first = line.find(':'), second = line.find(':', first + 1);
            std::string controllers = line.substr(first + 1, second - first - 1);
            std::string path = line.substr(second + 1);
            if (path.size() < own.size() || path.compare(path.size() - own.size(), own.size(), own) != 0) continue;
            if ((',' + controllers + ',').find(",memory,") != std::string::npos) return "/sys/fs/cgroup/memory" + path;
            if (controllers.empty()) return "/sys/fs/cgroup" + path;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

bool GoneWithin(const std::string &folder, int milliseconds)
{
    for (int waited = 0;; waited += 20) {
        if (access(folder.c_str(), F_OK) != 0) return true;
        if (waited >= milliseconds) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(FaultsMemoryCap, WithoutTheRightsTheStartIsRefusedAndNothingIsTouched)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry, fs::perms::all);
    WriteAll(box.run() / "B4k6x4k6.bmp", "left by an earlier run", fs::perms::all);
    Limits limits;
    limits.unprivileged = true;
    Outcome outcome = RunProgram(box, CappedRun, limits);
    ASSERT_TRUE(outcome.finished);
    if (outcome.exited && outcome.code != 2 && ReadAll(box.log()) != EarlierEntry)
        GTEST_SKIP() << "this user may make memory cgroups (a delegated subtree)";
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 2);
    EXPECT_EQ(ReadAll(box.log()), EarlierEntry);
    EXPECT_EQ(FilesIn(box.run()), (std::set<std::string>{"B4k6x4k6.bmp", "ROROdod.txt"}));
    const std::string terminal = ReadAll(box.terminal());
    // Told on the terminal in the unattended form: AUTO is read first, so no box is ever shown.
    EXPECT_TRUE(std::regex_search(terminal, std::regex("(^|\n)\\[message\\] RAMCAP: RAMCAP 96: .*The same cap: .*96M "
                                                       "pelrx.* -> OK \\(unattended run: no box shown\\)\n")))
        << terminal;
}

TEST(FaultsMemoryCap, CappedRunEndsByItselfWithACompleteEntryAndLeavesNoGroup)
{
    if (geteuid() != 0) GTEST_SKIP() << "a memory cgroup of the program's own needs root here";
    Sandbox box;
    pid_t pid = StartProgram(box, CappedRun);
    std::string group = OwnCgroupFolder(pid);
    Outcome outcome = AwaitProgram(pid);
    if (group.empty() && outcome.exited && outcome.code == 2)
        GTEST_SKIP() << "no memory cgroup can be made here: " << ReadAll(box.terminal());
    ASSERT_FALSE(group.empty()) << "the program never moved into a group of its own";
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_TRUE(outcome.code == 0 || outcome.code == 1) << outcome.code;
    EXPECT_TRUE(GoneWithin(group, 0)) << group << " is left after the exit";

    const std::string log = ReadAll(box.log());
    EXPECT_TRUE(std::regex_search(log, std::regex("Mbytes of physical memory +\t?96\n"))) << log;
    const std::string error = LoggedError(box);
    std::vector<int> counts = FastCounts(box);
    if (error.empty()) {
        // Without swap nothing beyond the cap can be had: the largest bitmap must have been refused.
        ASSERT_FALSE(counts.empty());
        if (!MachineHasSwap()) {
            EXPECT_LT(counts.back(), 3) << "a finished capped run must have drawn its largest image the slow way";
        }
    } else {
        EXPECT_TRUE(std::regex_match(
            error, std::regex("VirtualAlloc [1-5] - Cannot allocate [0-9]+ MB memory Error 8 0x00000008")))
            << error;
    }
    std::vector<std::string> checks = {"--commands", CappedRun, "--no-vesa"};
    if (!error.empty()) checks.insert(checks.end(), {"--error", error});
    std::string report;
    EXPECT_TRUE(LogChecks(box, checks, &report)) << report;
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

TEST(FaultsMemoryCap, GroupOfAKilledProgramIsRemovedAfterIt)
{
    if (geteuid() != 0) GTEST_SKIP() << "a memory cgroup of the program's own needs root here";
    Sandbox box;
    pid_t pid = StartProgram(box, CappedRun);
    std::string group = OwnCgroupFolder(pid);
    if (group.empty()) {
        AwaitProgram(pid);
        GTEST_SKIP() << "no memory cgroup can be made here: " << ReadAll(box.terminal());
    }
    kill(pid, SIGKILL);
    Outcome outcome = AwaitProgram(pid);
    EXPECT_EQ(outcome.signal, SIGKILL);
    EXPECT_TRUE(GoneWithin(group, 5000)) << group << " is left after the kill";
}

}  // namespace
