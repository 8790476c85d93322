// A run killed half-way leaves image files behind; the next start deletes them and keeps
// every byte of the log that the killed run wrote.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

namespace {

using namespace faults;
using testfiles::ReadAll;

// Kills the run once the terminal shows that the 4 MB file is being written.
std::string KillDuringTheLargestSave(const Sandbox &box)
{
    pid_t child = StartProgram(box, RunCommands);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (ReadAll(box.terminal()).find("Writing File B1k1x1k1.bmp") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(child, SIGKILL);
    Outcome outcome = AwaitProgram(child, 30);
    EXPECT_EQ(outcome.signal, SIGKILL) << "the run ended before it could be killed";
    return ReadAll(box.log());
}

struct NextStart {
    const char *what;
    const char *commands;
    int code;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const NextStart &c, std::ostream *out) { *out << c.what; }

class FaultsKilledRun : public ::testing::TestWithParam<NextStart> {};

TEST_P(FaultsKilledRun, NextStartDeletesTheLeftFilesAndKeepsTheLog)
{
    Sandbox box;
    const std::string killedLog = KillDuringTheLargestSave(box);
    ASSERT_TRUE(fs::exists(box.run() / "B408x408.bmp")) << "the killed run should have left its files";
    ASSERT_FALSE(killedLog.empty());

    Outcome outcome = RunProgram(box, GetParam().commands);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, GetParam().code);
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
    const std::string log = ReadAll(box.log());
    EXPECT_EQ(log.rfind(killedLog, 0), 0u) << "the killed run's entry changed";
    if (log.size() > killedLog.size()) {
        std::string report;
        EXPECT_TRUE(LogChecks(box, {"--rows", "5", "--commands", RunCommands, "--no-vesa"}, &report)) << report;
    }
}

// Without AUTO and with nobody to answer, the program cleans up and ends with status 2.
INSTANTIATE_TEST_SUITE_P(Starts, FaultsKilledRun,
                         ::testing::Values(NextStart{"Interactive", "MAXSIZE 8", 2},
                                           NextStart{"NewAutoRun", RunCommands, 0}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
