// The display report program when it hangs or fails: the run still ends, its log entry is
// whole, and the terminal says what went wrong.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

namespace {

using namespace faults;
using testfiles::ReadAll;

constexpr const char *ReportRun = "AUTO, MAXSIZE 1, RUNSECS 1";

void PutReportProgram(const Sandbox &box, const std::string &script)
{
    WriteAll(box.run() / "vesa.exe", "#!/bin/sh\n" + script, fs::perms::owner_all);
}

// A process that is gone or only a zombie waiting for a parent to reap it.
bool Ended(pid_t pid)
{
    if (kill(pid, 0) != 0) return true;
    std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

void ExpectWholeEntryWithoutReport(const Sandbox &box)
{
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "2", "--commands", ReportRun, "--vesa"}, &report)) << report;
    // The report block holds only its Commands line: nothing was there to copy.
    const std::string log = ReadAll(box.log());
    const std::string tail = " \n " + std::string(" Commands ") + ReportRun + "\n\n";
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
    EXPECT_NE(ReadAll(box.terminal()).find("Cannot open file whatvesa.txt"), std::string::npos)
        << ReadAll(box.terminal());
}

TEST(FaultsVesa, FailingReportProgramIsToldAndTheEntryStaysWhole)
{
    Sandbox box;
    PutReportProgram(box, "exit 1\n");
    Outcome outcome = RunProgram(box, ReportRun);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0);
    ExpectWholeEntryWithoutReport(box);
    EXPECT_EQ(FilesIn(box.run()), (std::set<std::string>{"ROROdod.txt", "vesa.exe"}));
}

// Takes the 30 seconds the program grants the report program.
TEST(FaultsVesa, HangingReportProgramIsStoppedWithWhatItStarted)
{
    Sandbox box;
    PutReportProgram(box, "sleep 600 &\necho $! > sleeper.pid\nwait\n");
    Outcome outcome = RunProgram(box, ReportRun, {}, 150);
    ASSERT_TRUE(outcome.finished) << "the program hung with its report program";
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0);
    ExpectWholeEntryWithoutReport(box);
    EXPECT_NE(ReadAll(box.terminal()).find("vesa.exe did not finish within 30 seconds and was stopped"),
              std::string::npos);
    const pid_t sleeper = std::atoi(ReadAll(box.run() / "sleeper.pid").c_str());
    ASSERT_GT(sleeper, 0);
    EXPECT_TRUE(Ended(sleeper)) << "what the report program started still runs";
    if (!Ended(sleeper)) kill(sleeper, SIGKILL);
}

struct PlantedProgram {
    const char *what;
    bool anotherUser;  // owned by nobody, else by the user who runs the tests
    fs::perms mode;
    bool throughLink;  // the name is a link of the owner's to a program of root's
};

void PrintTo(const PlantedProgram &c, std::ostream *out) { *out << c.what; }

class FaultsPlantedVesa : public ::testing::TestWithParam<PlantedProgram> {};

// A vesa.exe that another user could have put in the start folder would run as the user who
// starts the benchmark, root here: it is not run, the terminal says why, and the run ends as
// one without a report program.
TEST_P(FaultsPlantedVesa, IsNotRunAndTheRunGoesOnWithoutTheReport)
{
    const PlantedProgram &c = GetParam();
    if (c.anotherUser && geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    const uid_t owner = c.anotherUser ? 65534 : geteuid();
    Sandbox box;
    const std::string script = "#!/bin/sh\necho ran > planted-ran.txt\necho planted > whatvesa.txt\n";
    const fs::path program = c.throughLink ? box.root() / "program.sh" : box.run() / "vesa.exe";
    WriteAll(program, script, c.throughLink ? fs::perms::owner_all : c.mode);
    if (c.throughLink) {
        fs::create_symlink(program, box.run() / "vesa.exe");
        ASSERT_EQ(lchown((box.run() / "vesa.exe").c_str(), owner, owner), 0);
    } else {
        ASSERT_EQ(chown(program.c_str(), owner, owner), 0);
    }
    Outcome outcome = RunProgram(box, ReportRun);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(fs::exists(box.run() / "planted-ran.txt")) << "the planted program ran";
    EXPECT_NE(ReadAll(box.terminal()).find("vesa.exe is not run, as if it were missing: "), std::string::npos)
        << ReadAll(box.terminal());
    ExpectWholeEntryWithoutReport(box);
}

INSTANTIATE_TEST_SUITE_P(
    Candidates, FaultsPlantedVesa,
    ::testing::Values(PlantedProgram{"OwnedByAnotherUser", true,
                                     fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec,
                                     false},
                      PlantedProgram{"GroupWritable", false, fs::perms::owner_all | fs::perms::group_all, false},
                      PlantedProgram{"WorldWritable", false, fs::perms::owner_all | fs::perms::others_all, false},
                      PlantedProgram{"LinkOfAnotherUser", true, fs::perms::owner_all, true}),
    [](const auto &info) { return std::string(info.param.what); });

}  // namespace
