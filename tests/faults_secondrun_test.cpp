// Two runs started at once in one folder: one takes the folder (the lock on its log) and runs
// to its end; the other says so and ends with status 2 at once, writing nothing, so that the
// log holds one whole entry and no run loses its image files to the other.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

namespace {

using namespace faults;
using testfiles::ReadAll;

constexpr const char *TwinCommands = "AUTO, MAXSIZE 1, NOVESA, RUNSECS 1";

// Neither ended nor only a zombie that waits for its parent.
bool StillRuns(pid_t pid)
{
    const std::string stat = ReadAll("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return !stat.empty() && close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

TEST(FaultsSecondRun, OneRunsTheOtherStopsAtOnceAndTheLogHoldsOneWholeEntry)
{
    Sandbox box;
    const pid_t first = StartProgram(box, TwinCommands);
    const pid_t second = StartProgram(box, TwinCommands);

    // Whichever took the folder, the other ends first, while the winner still runs.
    int status = 0;
    pid_t ended = -1;
    while ((ended = waitpid(-1, &status, 0)) != first && ended != second) {
        ASSERT_FALSE(ended < 0 && errno != EINTR);
    }
    const pid_t winner = ended == first ? second : first;
    EXPECT_TRUE(StillRuns(winner)) << "the refused start did not end before the run";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    Outcome outcome = AwaitProgram(winner);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0);

    EXPECT_NE(ReadAll(box.terminal()).find("Another run of the benchmark is using this folder (it holds ROROdod.txt)"),
              std::string::npos)
        << ReadAll(box.terminal());
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "2", "--commands", TwinCommands, "--no-vesa"}, &report)) << report;
    const std::string log = ReadAll(box.log());
    EXPECT_EQ(log.find(" ####"), 0u);
    EXPECT_EQ(log.find(" ####", 1), std::string::npos) << "two entries:\n" << log;
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

}  // namespace
