// An unattended run as a person at its terminal sees it: a header, the log's table forming as
// each size finishes, one live line under it; and the lines a file or a pipe gets, as they were.
#include "tests/terminal_pty.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

using namespace terminal;

// Three sizes of a few seconds each.
constexpr const char *ThreeSizes = "AUTO, MAXSIZE 2, NOVESA, RUNSECS 1";
// Nine sizes in a few seconds, the largest long enough for its bars to move on the line.
constexpr const char *QuickNineSizes = "AUTO, MAXSIZE 128, NOVESA, MINTIME";

PtySetup Pane() { return PtySetup{120, 30, {}, ""}; }

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
    return lines;
}

// The log's results lines, as the log has them.
std::vector<std::string> LoggedRows(const faults::Sandbox &box)
{
    std::vector<std::string> rows;
    for (const std::string &line : Lines(testfiles::ReadAll(box.log())))
        if (line.size() >= 63 && line.find_first_not_of(" 0123456789.-") == std::string::npos) rows.push_back(line);
    return rows;
}

bool StillRunning(const PtyRun &run) { return waitpid(run.child, nullptr, WNOHANG) == 0; }

// Runs the words on the terminal to their end; one that does not finish with status 0 fails.
void RunToTheEnd(PtyRun &run, const faults::Sandbox &box, const char *commands, const PtySetup &setup = Pane())
{
    StartInPty(run, box, commands, setup);
    ASSERT_GT(run.child, 0);
    faults::Outcome outcome = ReadToEnd(run, 120);
    ASSERT_TRUE(outcome.finished && outcome.exited && outcome.code == 0) << run.shown;
}

// The pane shows the header, then the log's entry from its table's heading on (the rows as
// they came, then the end-of-run block the summary printed): nothing of the per-operation work
// stays, and the live line is gone at the end.
TEST(TerminalView, ThePaneHoldsTheHeaderTheTableAndTheEndBlockOnly)
{
    faults::Sandbox box;
    PtyRun run;
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(run, box, ThreeSizes));

    size_t widest = 0;
    std::vector<std::string> screen = ScreenLines(run.shown, &widest);
    EXPECT_LE(widest, 119u) << "a line reached the last column and wrapped";
    ASSERT_GE(screen.size(), 3u) << run.shown;
    EXPECT_EQ(screen[0], "Pelorix: 3 sizes of 0.5 1 2 MB; results appended to ROROdod.txt in " + box.run().string());
    EXPECT_EQ(screen[1], "Escape or Ctrl-C stops the run.");
    EXPECT_EQ(screen[2], "");
    std::vector<std::string> entry = Lines(testfiles::ReadAll(box.log()));
    ASSERT_GT(entry.size(), 5u);
    std::vector<std::string> expected{screen[0], screen[1], screen[2]};
    expected.insert(expected.end(), entry.begin() + 5, entry.end());  // from the heading on
    expected.push_back("");  // where the cursor stands: the live line was taken away
    EXPECT_EQ(screen, expected) << run.shown;
    EXPECT_EQ(LoggedRows(box).size(), 3u);
}

// A size's row shows while the next size runs, under the heading, and the live line moves on
// to it; between two rows the terminal gets no line end at all: the line is rewritten in place.
TEST(TerminalView, EachRowShowsAsItsSizeFinishesAndTheLiveLineNeverScrolls)
{
    faults::Sandbox box;
    PtyRun run;
    StartInPty(run, box, ThreeSizes, Pane());
    ASSERT_GT(run.child, 0);
    ASSERT_TRUE(ReadUntilShown(run, "\r     0.5 ")) << run.shown;
    EXPECT_TRUE(StillRunning(run));
    EXPECT_EQ(run.shown.find("\r     1.0 "), std::string::npos) << run.shown;
    const std::vector<std::string> rows = LoggedRows(box);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(ReadUntilShown(run, "size 2 of 3  ")) << run.shown;
    EXPECT_TRUE(StillRunning(run));
    faults::Outcome outcome = ReadToEnd(run, 60);
    ASSERT_TRUE(outcome.finished) << run.shown;

    const size_t heading = run.shown.find("  Mbytes    Secs");
    const size_t firstRow = run.shown.find("\r     0.5 ");
    const size_t secondRow = run.shown.find("\r     1.0 ");
    const size_t thirdRow = run.shown.find("\r     2.0 ");
    ASSERT_TRUE(heading < firstRow && firstRow < secondRow && secondRow < thirdRow) << run.shown;
    EXPECT_EQ(ScreenLines(run.shown.substr(firstRow + 1, secondRow - firstRow))[0], rows[0]);
    for (auto [from, to] : {std::pair{firstRow, secondRow}, std::pair{secondRow, thirdRow}}) {
        const std::string between = run.shown.substr(from + 1, to - from - 1);
        EXPECT_EQ(std::count(between.begin(), between.end(), '\n'), 1) << "only the row's own:\n" << between;
    }
    const std::string lastSize = run.shown.substr(secondRow, thirdRow - secondRow);
    EXPECT_NE(lastSize.find("\rsize 3 of 3  "), std::string::npos) << lastSize;
}

// The live line names the size (k of n), the operation, the elapsed time and the estimate, and
// an unattended run from a terminal draws the operation's bar on it by default.
TEST(TerminalView, TheLiveLineNamesTheSizeTheOperationItsBarAndTheTimes)
{
    faults::Sandbox box;
    PtyRun run;
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(run, box, QuickNineSizes));
    EXPECT_NE(run.shown.find("\rsize 1 of 9  Pelorix Enlarge 204 x 204 to 408 x 408"), std::string::npos);
    EXPECT_NE(run.shown.find("elapsed 0:00, no estimate yet"), std::string::npos);
    const std::regex estimated(R"(\rsize [2-9] of 9  [^\r\n]*  elapsed \d+:\d\d, estimate \d+:\d\d left)");
    EXPECT_TRUE(std::regex_search(run.shown, estimated)) << run.shown;
    const std::regex bar(R"(\rsize [1-9] of 9  (Enlarge|Writing|Reading)[^\r\n]* \[#*\.*\] +\d+%  elapsed)");
    EXPECT_TRUE(std::regex_search(run.shown, bar)) << "no bar drawn on the live line:\n" << run.shown;
    EXPECT_EQ(run.shown.find("[panel]"), std::string::npos);
    EXPECT_EQ(run.shown.find("[status]"), std::string::npos);
}

// With standard output in a file, the file gets the whole entry, as the log has it; only a
// summary on the terminal that shows the table leaves the table out.
TEST(TerminalView, ASummaryInAFileIsTheWholeEntry)
{
    faults::Sandbox box;
    PtyRun run;
    PtySetup setup = Pane();
    setup.standardOutput = (box.root() / "entry.txt").string();
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(run, box, "AUTO, MAXSIZE 1, NOVESA, MINTIME", setup));
    EXPECT_EQ(testfiles::ReadAll(box.root() / "entry.txt"), testfiles::ReadAll(box.log()));
    EXPECT_NE(run.shown.find("\r     1.0 "), std::string::npos) << run.shown;
    EXPECT_EQ(run.shown.find("####"), std::string::npos) << run.shown;
}

// Escape ends the run through its error path; its messages stand on lines of their own and
// the live line is taken off the terminal.
TEST(TerminalView, MessagesStandOnTheirOwnLinesAndTheLiveLineGoesAtTheEnd)
{
    faults::Sandbox box;
    PtyRun run;
    StartInPty(run, box, "AUTO, MAXSIZE 128, NOVESA, RUNSECS 5", Pane());
    ASSERT_TRUE(ReadUntilShown(run, "Pelorix Scrolling")) << run.shown;
    Type(run, "\x1b");
    faults::Outcome outcome = ReadToEnd(run);
    ASSERT_TRUE(outcome.finished && outcome.exited && outcome.code == 1) << run.shown;
    const std::vector<std::string> screen = ScreenLines(run.shown);
    auto has = [&](const std::string &line) { return std::find(screen.begin(), screen.end(), line) != screen.end(); };
    EXPECT_TRUE(has("Escape pressed: stopping the run")) << run.shown;
    EXPECT_TRUE(has("[message] See Log File: Escape Pressed -> OK (unattended run: no box shown)")) << run.shown;
    EXPECT_TRUE(has("  ERROR MESSAGE Escape Pressed")) << run.shown;
    for (const std::string &line : screen)
        EXPECT_EQ(line.find("elapsed"), std::string::npos) << line;
}

// The full mirror on a terminal, on request: every status and panel line, the bar in place,
// no header and no table before the summary.
TEST(TerminalView, TheMirrorOnRequest)
{
    faults::Sandbox box;
    PtyRun run;
    PtySetup setup = Pane();
    setup.environment = {{"PELRX_TERMINAL", "mirror"}};
    ASSERT_NO_FATAL_FAILURE(RunToTheEnd(run, box, "AUTO, MAXSIZE 1, NOVESA, MINTIME", setup));
    EXPECT_NE(run.shown.find("[status]  Pelorix Enlarge 204 x 204 to 408 x 408, Size    0.48 MB\r\n"),
              std::string::npos)
        << run.shown;
    EXPECT_NE(run.shown.find("\r[panel]  Enlarge Image 204 x 204 to 408 x 408, Size    0.5 MB ["), std::string::npos)
        << run.shown;
    EXPECT_EQ(run.shown.find("Pelorix: "), std::string::npos) << run.shown;
    EXPECT_EQ(run.shown.find("size 1 of"), std::string::npos) << run.shown;
    const size_t heading = run.shown.find("   Input Enlarge");
    EXPECT_LT(run.shown.find(" ####"), heading) << "the summary's, whole";
    EXPECT_EQ(run.shown.find("   Input Enlarge", heading + 1), std::string::npos) << "one table, the summary's";
}

// Where standard error is a file, it gets what it always got: each status and panel line once,
// then (standard output in the same file) the summary, the whole entry.
TEST(TerminalView, AFileGetsTheStatusAndPanelLinesAsBefore)
{
    faults::Sandbox box;
    faults::Outcome outcome = faults::RunProgram(box, "AUTO, MAXSIZE 1, NOVESA, RUNSECS 1");
    ASSERT_TRUE(outcome.finished && outcome.exited && outcome.code == 0);
    const std::string expected =
        "[status]  Pelorix Enlarge 204 x 204 to 408 x 408, Size    0.48 MB\n"
        "[panel]  Allocating     0 MB Memory\n"
        "[panel]  Enlarge Image 204 x 204 to 408 x 408, Size    0.5 MB\n"
        "[panel]  Create BitMap     0 MB\n"
        "[panel]  Display Image     0 MB\n"
        "[status]  Pelorix Saving B408x408.bmp, Size    0.5 MB\n"
        "[panel]  Writing File B408x408.bmp, Size     0 MB, Free RAM * MB\n"
        "[status]  Pelorix Loading B408x408.bmp, Size    0.5 MB\n"
        "[panel]  Reading File B408x408.bmp, Size     0 MB, Free RAM * MB\n"
        "[panel]  Create BitMap     0 MB\n"
        "[panel]  Display Image     0 MB\n"
        "[status]  Pelorix Scrolling    0.5 MB Image\n"
        "[status]  Pelorix Rotate 408 x 408, Size    0.48 MB\n"
        "[panel]  Allocating     0 MB Memory\n"
        "[panel]  Rotate Image 408 x 408, Size     0 MB\n"
        "[panel]  Create BitMap & Display Image     0 MB\n"
        "[panel]  Display Rotated Image 1 Second\n"
        "[status]  Pelorix Enlarge 288 x 288 to 576 x 576, Size    0.95 MB\n"
        "[panel]  Allocating     1 MB Memory\n"
        "[panel]  Enlarge Image 288 x 288 to 576 x 576, Size    1.0 MB\n"
        "[panel]  Create BitMap     1 MB\n"
        "[panel]  Display Image     1 MB\n"
        "[status]  Pelorix Saving B576x576.bmp, Size    1.0 MB\n"
        "[panel]  Writing File B576x576.bmp, Size     1 MB, Free RAM * MB\n"
        "[status]  Pelorix Loading B576x576.bmp, Size    1.0 MB\n"
        "[panel]  Reading File B576x576.bmp, Size     1 MB, Free RAM * MB\n"
        "[panel]  Create BitMap     1 MB\n"
        "[panel]  Display Image     1 MB\n"
        "[status]  Pelorix Scrolling    1.0 MB Image\n"
        "[status]  Pelorix Rotate 576 x 576, Size    0.95 MB\n"
        "[panel]  Allocating     1 MB Memory\n"
        "[panel]  Rotate Image 576 x 576, Size     1 MB\n"
        "[panel]  Create BitMap & Display Image     1 MB\n"
        "[panel]  Display Rotated Image 1 Second\n"
        "[status]    BMP Save/Load/Move/Edit Benchmark \n" +
        testfiles::ReadAll(box.log());
    // The free memory moves with the machine; the note on a file system without unbuffered
    // transfers (tmpfs) comes with where the test runs.
    std::string shown =
        std::regex_replace(testfiles::ReadAll(box.terminal()), std::regex("Free RAM [0-9]+ MB"), "Free RAM * MB");
    shown = std::regex_replace(shown, std::regex("CreateFileA: the file system of [^\n]*\n"), "");
    EXPECT_EQ(shown, expected);
}

}  // namespace
