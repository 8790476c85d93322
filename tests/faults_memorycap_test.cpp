// RAMCAP and PAGEFILE on the real program: refused without the rights before anything runs; as
// root a capped run describes the capped machine, pages through its page file and finishes, ends
// by refusal with a complete entry without one, and its memory cgroup is gone afterwards, also
// when the program is killed; a page file that cannot grow ends the run through its error path.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace faults;
using testfiles::ReadAll;

// Small enough for the climb to reach the cap in a few seconds; without a page file (and without
// swap) it is refused there, with swap it pages up to 128 MB.
constexpr const char *CappedRun = "AUTO, RAMCAP 96, MAXSIZE 128, PAGEFILE 0, NOVESA, RUNSECS 1";
// The same cap with the page file a capped run gets by default: three times 64 MB.
constexpr const char *PagingRun = "AUTO, RAMCAP 64, MAXSIZE 64, NOVESA, RUNSECS 1";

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

// The smallest cap keeps room for the first images: the commit reserve is an eighth of the
// memory there, not the 16 MB a large machine keeps.
TEST(FaultsMemoryCap, SmallestCapRunsItsTwoSizes)
{
    if (geteuid() != 0) GTEST_SKIP() << "a memory cgroup of the program's own needs root here";
    Sandbox box;
    const char *commands = "AUTO, RAMCAP 16, MAXSIZE 1, PAGEFILE 0, NOVESA, RUNSECS 1";
    Outcome outcome = RunProgram(box, commands);
    if (outcome.exited && outcome.code == 2)
        GTEST_SKIP() << "no memory cgroup can be made here: " << ReadAll(box.terminal());
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0) << ReadAll(box.log());
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "2", "--commands", commands, "--no-vesa"}, &report)) << report;
}

// The memory line of label in the log, or -1.
int LoggedMemoryLine(const Sandbox &box, const std::string &label)
{
    std::smatch found;
    const std::string log = ReadAll(box.log());
    if (!std::regex_search(log, found, std::regex(label + " +\t?([0-9]+)\n"))) return -1;
    return std::stoi(found[1]);
}

// Without swap the sizes beyond the cap page through the program's own page file: the run
// finishes, and its page file lines count the file. The sandbox is on the build's disk: a page
// file is not made in a folder held in memory.
TEST(FaultsMemoryCap, CappedRunPagesThroughItsPageFileAndFinishes)
{
    if (geteuid() != 0) GTEST_SKIP() << "a memory cgroup of the program's own needs root here";
    Sandbox box(fs::current_path());
    pid_t pid = StartProgram(box, PagingRun);
    std::string group = OwnCgroupFolder(pid);
    Outcome outcome = AwaitProgram(pid, 240);
    if (group.empty() && outcome.exited && outcome.code == 2)
        GTEST_SKIP() << "no memory cgroup can be made here: " << ReadAll(box.terminal());
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << "\n" << ReadAll(box.terminal());
    EXPECT_EQ(outcome.code, 0) << ReadAll(box.terminal());
    EXPECT_TRUE(GoneWithin(group, 0)) << group << " is left after the exit";
    EXPECT_EQ(LoggedError(box), "");
    EXPECT_EQ(LoggedMemoryLine(box, "Mbytes of physical memory"), 64);
    // The memory and three times the largest image, or the machine's swap where that held it.
    EXPECT_GE(LoggedMemoryLine(box, "Mbytes of paging file"), 64 + 3 * 64);
    EXPECT_EQ(FastCounts(box).size(), 8u);
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "8", "--commands", PagingRun, "--no-vesa"}, &report)) << report;
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

// Killed while it pages, a capped run leaves nothing: its watcher deletes the images the kill
// kept it from deleting and removes its memory cgroup, and its page file never had a name.
TEST(FaultsMemoryCap, AKilledCappedRunLeavesNoFileAndNoGroup)
{
    if (geteuid() != 0) GTEST_SKIP() << "a memory cgroup of the program's own needs root here";
    Sandbox box(fs::current_path());
    pid_t pid = StartProgram(box, PagingRun);
    std::string group = OwnCgroupFolder(pid);
    if (group.empty()) {
        AwaitProgram(pid);
        GTEST_SKIP() << "no memory cgroup can be made here: " << ReadAll(box.terminal());
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ReadAll(box.terminal()).find("Size    64 MB") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(fs::exists(box.run() / "B408x408.bmp")) << "the run had written no image yet";
    kill(pid, SIGKILL);
    Outcome outcome = AwaitProgram(pid);
    EXPECT_EQ(outcome.signal, SIGKILL);
    EXPECT_TRUE(GoneWithin(group, 5000)) << group << " is left after the kill";
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

// The page file cannot grow past the file-size limit, which stands in for a full disk: the
// commit that needs it is refused with the code of a page file too small, and the run ends
// through its error path with a complete entry and deletes its images. No cap is needed: the
// page file alone is asked for, larger than any swap.
TEST(FaultsMemoryCap, PageFileThatCannotGrowEndsTheRunThroughItsErrorPath)
{
    Sandbox box(fs::current_path());
    const char *commands = "AUTO, PAGEFILE 1000000, MAXSIZE 32, NOVESA, RUNSECS 1";
    Limits limits;
    limits.fileSize = 48 << 20;  // larger than the largest image file, smaller than the blocks at 32 MB
    Outcome outcome = RunProgram(box, commands, limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal << "\n" << ReadAll(box.terminal());
    EXPECT_EQ(outcome.code, 1);
    const std::string error = LoggedError(box);
    EXPECT_TRUE(std::regex_match(
        error, std::regex("VirtualAlloc [1-5] - Cannot allocate [0-9]+ MB memory Error 1455 0x000005af")))
        << error;
    EXPECT_NE(ReadAll(box.terminal()).find(": no room on the disk for "), std::string::npos) << ReadAll(box.terminal());
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--commands", commands, "--no-vesa", "--error", error}, &report)) << report;
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

}  // namespace
