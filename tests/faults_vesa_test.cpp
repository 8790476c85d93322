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

}  // namespace
