// The real program when its log cannot be opened: the question is answered with its default
// (Yes) on the terminal, and the program ends at once with nothing written.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

namespace {

using namespace faults;
using testfiles::ReadAll;

struct Blocker {
    const char *what;
    bool logIsDirectory;  // else the start directory has runMode, with no write for others
    fs::perms runMode = fs::perms::none;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Blocker &c, std::ostream *out) { *out << c.what; }

class FaultsLogFile : public ::testing::TestWithParam<Blocker> {};

TEST_P(FaultsLogFile, UnopenableLogEndsTheProgramAtOnce)
{
    Sandbox box;
    Limits limits;
    if (GetParam().logIsDirectory) {
        fs::create_directory(box.log());
    } else {
        limits.unprivileged = true;  // root writes anywhere
        fs::permissions(box.run(), GetParam().runMode);
    }
    const std::set<std::string> before = FilesIn(box.run());
    Outcome outcome = RunProgram(box, RunCommands, limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1) << "a run that could not log must not pass for a finished one";
    EXPECT_NE(ReadAll(box.terminal()).find("Cannot open results file - Exit ? -> Yes"), std::string::npos)
        << ReadAll(box.terminal());
    EXPECT_EQ(FilesIn(box.run()), before);
    if (GetParam().logIsDirectory) {
        EXPECT_TRUE(fs::is_empty(box.log()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blockers, FaultsLogFile,
    ::testing::Values(Blocker{"LogIsADirectory", true}, Blocker{"StartDirectoryReadOnly", false, fs::perms(0555)},
                      // Writable for group root alone: the user the run drops to is in no group of root's.
                      Blocker{"StartDirectoryWritableForGroupRoot", false, fs::perms(0575)}),
    [](const auto &info) { return std::string(info.param.what); });

// A read-only log is refused to every user, root too, as Windows refuses it: the run ends at
// once with status 1 and the log keeps every byte.
TEST(FaultsReadOnlyLog, IsRefusedToRootAndStaysAsItWas)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Outcome outcome = RunProgram(box, RunCommands);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1);
    EXPECT_NE(ReadAll(box.terminal()).find("Cannot open results file - Exit ? -> Yes"), std::string::npos)
        << ReadAll(box.terminal());
    EXPECT_EQ(ReadAll(box.log()), EarlierEntry);
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

}  // namespace
