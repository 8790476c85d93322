// The manual page maker: a usage text in the shape --help prints becomes a page that man
// renders with its synopsis, sections and tagged items.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace faults;
using testfiles::ReadAll;

const char UsageText[] =
    "Usage: tool [WORDS]\n"
    "       tool --help\n"
    "\n"
    "Does one thing well.\n"
    "\n"
    "Options:\n"
    "  -x            cross the \\ path\n"
    "  LONG NAME     wraps onto\n"
    "                a second line\n"
    "  LONELY TERM\n"
    "                described below it\n"
    "Plain text after the list.\n"
    "  tool -x example\n"
    "\n"
    ".dot at the start\n"
    "An entry, as it stands:\n"
    "\n"
    "    #### head\n"
    "      Input  Save\n"
    "\n"
    "     0.5   0.01\n"
    "\n"
    "After the block.\n";

// The manual's sections beyond the usage text.
const char MoreText[] =
    "Examples:\n"
    "  tool -x       crosses\n";

const char Page[] =
    ".TH TOOL 1 \"\" \"Tool 1.0\"\n"
    ".SH NAME\n"
    "tool \\- does things\n"
    ".SH SYNOPSIS\n"
    ".nf\n"
    "tool [WORDS]\n"
    "tool \\-\\-help\n"
    ".fi\n"
    ".SH DESCRIPTION\n"
    "Does one thing well.\n"
    ".SH OPTIONS\n"
    ".TP\n\\fB\\-x\\fR\ncross the \\e path\n"
    ".TP\n\\fBLONG NAME\\fR\nwraps onto\na second line\n"
    ".TP\n\\fBLONELY TERM\\fR\ndescribed below it\n"
    ".PP\nPlain text after the list.\n"
    ".RS\n.nf\ntool \\-x example\n.fi\n.RE\n"
    ".PP\n"
    "\\&.dot at the start\n"
    "An entry, as it stands:\n"
    ".PP\n"
    ".nf\n#### head\n  Input  Save\n\n 0.5   0.01\n.fi\n"
    ".PP\n"
    "After the block.\n"
    ".SH EXAMPLES\n"
    ".TP\n\\fBtool \\-x\\fR\ncrosses\n";

TEST(ManPage, UsageTextBecomesSectionsAndTaggedItems)
{
    Sandbox box;
    WriteAll(box.root() / "usage.txt", UsageText);
    WriteAll(box.root() / "more.txt", MoreText);
    std::string command = "'" MANPAGE_PATH "' '" + (box.root() / "usage.txt").string() +
                          "' tool 1 'does things' 'Tool 1.0' '" + (box.root() / "tool.1").string() + "' '" +
                          (box.root() / "more.txt").string() + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(box.root() / "tool.1"), Page);
}

// The manual explains the table by a real entry, trailing blanks and all: it must stay one that
// the log checker passes, whatever becomes of the log's format.
TEST(ManPage, ManualShowsAWholeEntryOfTheLog)
{
    std::istringstream manual(ReadAll(PELORIX_SOURCE_DIR "/doc/pelrx-manual.txt"));
    std::string entry;
    bool inEntry = false;
    for (std::string line; std::getline(manual, line);) {
        if (line.rfind("     ####", 0) == 0) inEntry = true;
        if (!inEntry) continue;
        if (!line.empty() && line.rfind("    ", 0) != 0) break;
        entry += (line.empty() ? "" : line.substr(4)) + "\n";
    }
    ASSERT_FALSE(entry.empty()) << "no entry in the manual";
    while (entry.size() > 1 && entry.substr(entry.size() - 2) == "\n\n")  // the empty line after it
        entry.pop_back();
    Sandbox box;
    WriteAll(box.log(), entry);
    std::string command = "'" LOGCHECK_PATH "' '" + box.log().string() +
                          "' --rows 8 --os posix --no-vesa --commands 'AUTO, NOVESA, MAXSIZE 64'";
    EXPECT_EQ(std::system(command.c_str()), 0) << entry;
}

}  // namespace
