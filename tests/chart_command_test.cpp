// pelrx-chart as a command: its version, its exit statuses, standard input as a log, and a
// program that needs no window system.
#include "tests/faults_spawn.h"
#include "tests/viewer_logfixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace faults;
using testfiles::ReadAll;

// Runs pelrx-chart with the arguments (as the shell splits them) in the sandbox's start folder.
Streams Chart(const Sandbox &box, const std::string &arguments)
{
    return RunShell(box, "'" CHART_PATH "' " + arguments);
}

void WriteLog(const Sandbox &box)
{
    viewerfixture::Entry entry;
    entry.table = {viewerfixture::ResultsLine(0.5, 0.01, 0.02, 0.03, 0.1, 900.0, 0.04, 3)};
    WriteAll(box.log(), viewerfixture::EntryText(entry));
}

TEST(ChartCommand, VersionAndHelpExitZero)
{
    Sandbox box;
    Streams version = Chart(box, "--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "pelrx-chart (Pelorix) 2.2\n");
    Streams help = Chart(box, "--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: pelrx-chart ", 0), 0u) << help.out;
}

// What the command line gets wrong is 2, with the usage; what a file gets wrong is 1.
TEST(ChartCommand, UsageErrorsExitTwoAndFileFailuresOne)
{
    Sandbox box;
    WriteLog(box);
    WriteAll(box.run() / "notes.txt", "shopping list\n");
    struct Case {
        const char *arguments;
        int status;
        const char *message;
    } cases[] = {
        {"--bogus", 2, "pelrx-chart: unknown option --bogus\nUsage: "},
        {"-x ROROdod.txt", 2, "pelrx-chart: unknown option -x\nUsage: "},
        {"-o", 2, "pelrx-chart: -o needs a PREFIX for the output files\nUsage: "},
        {"-o ''", 2, "pelrx-chart: -o needs a PREFIX for the output files\nUsage: "},
        {"--json --png", 2, "pelrx-chart: --json and --png do not go together\nUsage: "},
        {"ROROdod.txt:0", 2, "pelrx-chart: ROROdod.txt:0: entries are given as numbers from 1"},
        {"missing.txt", 1, "pelrx-chart: missing.txt: No such file or directory\n"},
        {"notes.txt", 1, "pelrx-chart: notes.txt: no Pelorix entries\n"},
        {"ROROdod.txt:2", 1, "pelrx-chart: ROROdod.txt: no entry 2, it holds 1 entry\n"},
        {"-o missing/chart ROROdod.txt", 1, "pelrx-chart: missing/chart.svg: No such file or directory\n"},
    };
    for (const Case &c : cases) {
        Streams result = Chart(box, c.arguments);
        EXPECT_EQ(result.status, c.status) << c.arguments;
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << c.arguments << "\n" << result.err;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
}

// "-" is a log read from standard input; options may follow the logs.
TEST(ChartCommand, DashReadsTheLogFromStandardInput)
{
    Sandbox box;
    WriteLog(box);
    Streams named = Chart(box, "ROROdod.txt --json");
    Streams piped = Chart(box, "--json - < ROROdod.txt");
    ASSERT_EQ(named.status, 0) << named.err;
    ASSERT_EQ(piped.status, 0) << piped.err;
    std::string expected = named.out;
    const std::string file = "\"file\": \"ROROdod.txt\"";
    expected.replace(expected.find(file), file.size(), "\"file\": \"-\"");
    EXPECT_EQ(piped.out, expected);
    // Standard input is read once; a second "-" charts the same entry again (after "--", as
    // "-:1" would read as options).
    Streams twice = Chart(box, "--json -- - -:1 < ROROdod.txt");
    ASSERT_EQ(twice.status, 0) << twice.err;
    EXPECT_NE(twice.out.find("\"entry\": 1,", twice.out.find("\"entry\": 1,") + 1), std::string::npos) << twice.out;
}

// A tool that reads a text file needs no display: it links no X library.
TEST(ChartCommand, LinksNoWindowSystem)
{
    Sandbox box;
    if (std::system("command -v ldd > /dev/null") != 0) GTEST_SKIP() << "no ldd";
    std::string command = "ldd '" CHART_PATH "' > '" + (box.root() / "ldd.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string libraries = ReadAll(box.root() / "ldd.txt");
    EXPECT_NE(libraries.find("libc.so"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libX"), std::string::npos) << libraries;
}

}  // namespace
