// The built program as a terminal user meets it: --help and --version instead of a start,
// and the summary an unattended run prints on standard output.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

using namespace faults;
using testfiles::ReadAll;

struct Streams {
    int status = -1;
    std::string out, err;
};

// Runs pelrx with the words of commandLine in the sandbox's start directory, without a
// display, standard output and standard error kept apart.
Streams RunPelrx(const Sandbox &box, const std::string &commandLine)
{
    std::string command = "cd '" + box.run().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" PELRX_PATH "' " +
                          commandLine + " > ../out.txt 2> ../err.txt < /dev/null";
    int status = std::system(command.c_str());
    Streams streams;
    streams.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    streams.out = ReadAll(box.root() / "out.txt");
    streams.err = ReadAll(box.root() / "err.txt");
    return streams;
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

INSTANTIATE_TEST_SUITE_P(Words, ProgramHelp,
                         ::testing::Values(HelpCase{"--help", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"-h", "Usage: pelrx [BATCH PARAMETERS]\n"},
                                           HelpCase{"--version", "pelrx (Pelorix) 2.2\n"},
                                           // One word with blanks around it: still the version.
                                           HelpCase{"' --version  '", "pelrx (Pelorix) 2.2\n"}));

TEST(ProgramHelpText, NamesEveryBatchWordTheLogAndTheExitStatuses)
{
    Sandbox box;
    std::string text = RunPelrx(box, "--help").out;
    for (const char *word : {"AUTO", "MAXSIZE mmm", "1 to 512", "RUNSECS sss", "1 to 900", "RAMCAP mmm", "MINTIME",
                             "DEBUG", "NOVESA", "WRITETHRU", "pelrx Auto, MaxSize 64", "ROROdod.txt", "Escape",
                             "Ctrl-C", "\n  0 ", "\n  1 ", "\n  2 ", "\n  130 "})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

// Among other words --help is no request for help: the line is read as batch parameters,
// and without AUTO and a display the start says so and ends with status 2.
TEST(ProgramHelpText, IsOnlyAskedForByTheWholeCommandLine)
{
    Sandbox box;
    Streams streams = RunPelrx(box, "--help MAXSIZE 1");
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

// The display report comes after the entry's close: it is the report's, not the run's.
TEST(ProgramSummary, DisplayReportStaysInTheLogOnly)
{
    Sandbox box;
    Streams streams = RunPelrx(box, "AUTO, MAXSIZE 1, RUNSECS 1");
    ASSERT_EQ(streams.status, 0) << streams.err;
    std::string log = ReadAll(box.log());
    ASSERT_EQ(log.rfind(streams.out, 0), 0u) << "the summary is not the start of the log";
    EXPECT_NE(streams.out.find("                    End at "), std::string::npos);
    EXPECT_EQ(log.substr(streams.out.size()).rfind("  Commands AUTO, MAXSIZE 1, RUNSECS 1\n", 0), 0u) << log;
}

// A pipe whose reader has already gone: the summary is lost, the run's status is not.
TEST(ProgramSummary, ReaderThatLeftDoesNotChangeTheExitStatus)
{
    Sandbox box;
    std::string command = "cd '" + box.run().string() +
                          "' && (env -u DISPLAY -u WAYLAND_DISPLAY '" PELRX_PATH
                          "' AUTO, MAXSIZE 1, NOVESA, RUNSECS 1 2> ../err.txt; echo $? > ../status.txt) | true";
    std::system(command.c_str());
    EXPECT_EQ(ReadAll(box.root() / "status.txt"), "0\n") << ReadAll(box.root() / "err.txt");
    EXPECT_NE(ReadAll(box.log()).find("                    End at "), std::string::npos);
}

TEST(ProgramSummary, RunEndedByAFailureShowsItsErrorBlock)
{
    Sandbox box;
    fs::create_directory(box.run() / "B408x408.bmp");  // the first save cannot write its file
    Streams streams = RunPelrx(box, RunCommands);
    std::string log = ReadAll(box.log());
    EXPECT_EQ(streams.out, log);
    EXPECT_NE(streams.out.find("  ERROR MESSAGE "), std::string::npos) << streams.out;
    EXPECT_NE(streams.out.find("                    End at "), std::string::npos);
}

}  // namespace
