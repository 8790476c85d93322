// The built program as a terminal user meets it: --help and --version instead of a start,
// and the summary an unattended run prints on standard output.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

#ifdef PELORIX_TEST_X11
constexpr bool BuiltWithX11 = true;
#else
constexpr bool BuiltWithX11 = false;
#endif

using namespace faults;
using testfiles::ReadAll;

// Runs pelrx with the words of commandLine (as the shell splits them) in the sandbox's start
// directory, without a display unless environment names one, standard output and standard
// error kept apart; shellFirst runs in the shell before it.
Streams RunPelrx(const Sandbox &box, const std::string &commandLine, const std::string &environment = "",
                 const std::string &shellFirst = "true")
{
    return RunShell(box, shellFirst + " && env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " '" PELRX_PATH "' " +
                             commandLine + " < /dev/null");
}

struct HelpCase {
    const char *commandLine;
    const char *firstLine;  // of standard output
};

void PrintTo(const HelpCase &c, std::ostream *out) { *out << c.commandLine; }

class ProgramHelp : public ::testing::TestWithParam<HelpCase> {};

// Nothing starts: no window, no log, no deleted file, only the text on standard output.
TEST_P(ProgramHelp, PrintsOnStandardOutputAndLeavesTheFolderAlone)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry);
    WriteAll(box.run() / "B408x408.bmp", "left by someone");
    Streams streams = RunPelrx(box, GetParam().commandLine);
    EXPECT_EQ(streams.status, 0);
    EXPECT_EQ(streams.err, "");
    EXPECT_EQ(streams.out.substr(0, streams.out.find('\n') + 1), GetParam().firstLine);
    EXPECT_EQ(ReadAll(box.log()), EarlierEntry);
    EXPECT_EQ(ReadAll(box.run() / "B408x408.bmp"), "left by someone");
    EXPECT_EQ(FilesIn(box.run()), (std::set<std::string>{"B408x408.bmp", "ROROdod.txt"}));
}

// Anywhere on the line, among batch words too: a run is never started by a request for help.
INSTANTIATE_TEST_SUITE_P(Words, ProgramHelp,
                         ::testing::Values(HelpCase{"--help", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"-h", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"--version", "pelrx (Pelorix) 2.2\n"},
                                           HelpCase{"AUTO --help", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"--help AUTO", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"AUTO, MAXSIZE 1,-h", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"'--version   '", "pelrx (Pelorix) 2.2\n"},
                                           // One word with blanks around it: still the version.
                                           HelpCase{"' --version  '", "pelrx (Pelorix) 2.2\n"},
                                           HelpCase{"AUTO --version --help", "pelrx (Pelorix) 2.2\n"}));

TEST(ProgramHelpText, NamesEveryBatchWordTheLogAndTheExitStatuses)
{
    Sandbox box;
    std::string text = RunPelrx(box, "--help").out;
    for (const char *word : {"AUTO", "MAXSIZE mmm", "1 to 512", "RUNSECS sss", "1 to 900", "RAMCAP mmm", "PAGEFILE mmm", "MINTIME",
                             "DEBUG", "NOVESA", "WRITETHRU", "pelrx Auto, MaxSize 64", "ROROdod.txt", "Escape",
                             "Ctrl-C", "\n  0 ", "\n  1 ", "\n  2 ", "\n  130 "})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

// A word that only begins like one is no request for help: the line is read as batch
// parameters, and without AUTO and a display the start says so and ends with status 2.
TEST(ProgramHelpText, IsOnlyAskedForByAWholeWord)
{
    Sandbox box;
    Streams streams = RunPelrx(box, "--helpful MAXSIZE 1");
    EXPECT_EQ(streams.status, 2);
    EXPECT_EQ(streams.out, "");
    EXPECT_NE(streams.err.find("no display"), std::string::npos) << streams.err;
}

// The summary is the run's own entry byte for byte; the earlier entry and the status lines
// of the headless presenter stay off standard output.
TEST(ProgramSummary, UnattendedRunPrintsTheEntryItAppended)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry);
    Streams streams = RunPelrx(box, RunCommands);
    ASSERT_EQ(streams.status, 0) << streams.err;
    std::string log = ReadAll(box.log());
    ASSERT_EQ(log.rfind(EarlierEntry, 0), 0u);
    EXPECT_EQ(streams.out, log.substr(std::string(EarlierEntry).size()));
    EXPECT_NE(streams.out.find("  Batch Commands: AUTO, MAXSIZE 8, NOVESA, RUNSECS 1\n"), std::string::npos);
    EXPECT_NE(streams.err.find("[status]"), std::string::npos) << "the run's progress belongs on standard error";
}

// With vesa.exe in the start folder the run appends its display report below the entry; the
// summary is all that the run appended, report included, byte for byte.
TEST(ProgramSummary, DisplayReportIsPartOfTheSummary)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry);
    WriteAll(box.run() / "vesa.exe",
             "#!/bin/sh\nprintf 'Display report of the test\\n  its second line\\n' > whatvesa.txt\n",
             fs::perms::owner_all);
    Streams streams = RunPelrx(box, "AUTO, MAXSIZE 2, RUNSECS 1");
    ASSERT_EQ(streams.status, 0) << streams.err;
    std::string log = ReadAll(box.log());
    ASSERT_EQ(log.rfind(EarlierEntry, 0), 0u);
    EXPECT_EQ(streams.out, log.substr(std::string(EarlierEntry).size()));
    const std::string tail =
        " \n  Commands AUTO, MAXSIZE 2, RUNSECS 1\n\n Display report of the test\n   its second line\n";
    ASSERT_GE(streams.out.size(), tail.size());
    EXPECT_EQ(streams.out.substr(streams.out.size() - tail.size()), tail) << streams.out;
}

// A pipe whose reader has already gone: the summary is lost, the run's status is not.
TEST(ProgramSummary, ReaderThatLeftDoesNotChangeTheExitStatus)
{
    Sandbox box;
    std::string command = "cd '" + box.run().string() +
                          "' && (env -u DISPLAY -u WAYLAND_DISPLAY '" PELRX_PATH
                          "' AUTO, MAXSIZE 1, NOVESA, RUNSECS 1 2> ../err.txt; echo $? > ../status.txt) | true";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ReadAll(box.root() / "status.txt"), "0\n") << ReadAll(box.root() / "err.txt");
    EXPECT_NE(ReadAll(box.log()).find("                    End at "), std::string::npos);
}

TEST(ProgramSummary, RunEndedByAFailureShowsItsErrorBlock)
{
    Sandbox box;
    // 400 blocks of the shell (of 512 or 1024 bytes): the log fits, the first save (499,712 bytes) not.
    Streams streams = RunPelrx(box, RunCommands, "", "ulimit -f 400");
    std::string log = ReadAll(box.log());
    EXPECT_EQ(streams.out, log);
    EXPECT_NE(streams.out.find("  ERROR MESSAGE "), std::string::npos) << streams.out;
    EXPECT_NE(streams.out.find("                    End at "), std::string::npos);
}

// A display named by DISPLAY that cannot be opened: the run goes on headless and says so.
TEST(ProgramDisplay, AnUnusableDisplayIsToldAndTheRunGoesOnHeadless)
{
    if (!BuiltWithX11) GTEST_SKIP() << "built without the X11 presenter";
    Sandbox box;
    Streams streams = RunPelrx(box, "AUTO, MAXSIZE 1, NOVESA, RUNSECS 1", "DISPLAY=:2999");
    EXPECT_EQ(streams.status, 0) << streams.err;
    EXPECT_NE(streams.err.find("pelrx: display :2999 cannot be opened: running headless"), std::string::npos)
        << streams.err;
}

}  // namespace
