// The live line of a run on a terminal: what it shows in the width it has, and how it is
// drawn there: in place, above it the header and rows, off the terminal when taken away.
#include "platform/terminal/liveline.h"
#include "tests/platform/stderr_pty.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

layer::LiveFace Saving()
{
    layer::LiveFace face;
    face.size = 9;
    face.sizeCount = 10;
    face.operation = "Writing File B6k5x6k5.bmp, Size   128 MB, Free RAM 13997 MB";
    face.barPercent = 83;
    face.elapsedSeconds = 27.4;
    face.secondsLeft = 71;
    return face;
}

TEST(LiveLineText, NamesTheSizeTheOperationItsBarAndTheTimes)
{
    EXPECT_EQ(layer::LiveLineText(Saving(), 200),
              "size 9 of 10  Writing File B6k5x6k5.bmp, Size   128 MB, Free RAM 13997 MB [################....]  83%"
              "  elapsed 0:27, estimate 1:11 left");
}

// Never the last column (a line that fills it wraps, and the next one drawn in place scrolls):
// the operation gives way first, cut at a clause, then the bar's drawing; k of n, the
// percentage and the times stay while they fit.
TEST(LiveLineText, FitsTheTerminalsWidth)
{
    const struct {
        int columns;
        const char *shown;
    } cases[] = {
        {120,
         "size 9 of 10  Writing File B6k5x6k5.bmp, Size   128 MB [################....]  83%  elapsed 0:27, "
         "estimate 1:11 left"},
        {80, "size 9 of 10  Writing File B6k5x6k5.bmp  83%  elapsed 0:27, estimate 1:11 left"},
        {60, "size 9 of 10  Writin  83%  elapsed 0:27, estimate 1:11 left"},
        {40, "size 9 of 10  83%  elapsed 0:27"},
        {30, "size 9 of 10  83%  elapsed"},
        {2, "s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(layer::LiveLineText(Saving(), c.columns), c.shown) << c.columns;
}

TEST(LiveLineText, SaysWhenThereIsNoEstimateYetAndWhenTheRunIsDone)
{
    layer::LiveFace face;
    face.sizeCount = 8;
    face.operation = " Pelorix Scrolling    0.5 MB Image";
    face.elapsedSeconds = 1;
    EXPECT_EQ(layer::LiveLineText(face, 120),
              "size 1 of 8  Pelorix Scrolling    0.5 MB Image  elapsed 0:01, no estimate yet");
    face.done = true;
    face.size = 8;
    face.operation = "  BMP Save/Load/Move/Edit Benchmark ";
    EXPECT_EQ(layer::LiveLineText(face, 120), "all 8 sizes done  BMP Save/Load/Move/Edit Benchmark   elapsed 0:01");
}

// Standard error on a pseudo-terminal of 100 columns; the live line is taken off at the end.
class LiveLine : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(terminal_.Ready()); }
    void TearDown() override { layer::ClearLiveLine(); }
    std::string Shown() { return terminal_.ShownSinceLast(); }

private:
    platformtest::TerminalStderr terminal_{100};
};

TEST_F(LiveLine, TheLineIsRewrittenInPlaceAndRowsGoAboveIt)
{
    layer::LiveRunBegins("Pelorix: 2 sizes\n", 2, 0);
    std::string header = Shown();
    ASSERT_EQ(header.rfind("Pelorix: 2 sizes\r\n", 0), 0u) << header;
    EXPECT_NE(header.find("\rsize 1 of 2"), std::string::npos) << header;
    layer::LivePanelText("Enlarge Image 204 x 204 to 408 x 408, Size    0.5 MB");
    for (int step = 0; step <= 408; ++step)
        layer::LivePanelBar(step, 0, 408);
    layer::LivePanelClosed();
    layer::LiveStatusLine(" Pelorix Scrolling    0.5 MB Image");
    const std::string during = Shown();
    EXPECT_EQ(during.find('\n'), std::string::npos) << "a size's work scrolled the terminal:\n" << during;
    EXPECT_NE(during.find("\rsize 1 of 2  Enlarge Image"), std::string::npos) << during;
    EXPECT_NE(during.find(" [....................]   0%  elapsed"), std::string::npos) << "the bar shows as it opens";
    // A few drawings (the text, the bar as it opens, then at most once per tenth of a second,
    // the status line), not one per percent.
    EXPECT_LE(std::count(during.begin(), during.end(), '\r'), 4) << during;

    layer::LiveResultsRow("     0.5    0.01    0.00    0.00     0.0 35307.7    0.01      3\n");
    const std::string row = Shown();
    const size_t rowAt = row.find("     0.5    0.01");
    ASSERT_NE(rowAt, std::string::npos) << row;
    EXPECT_EQ(row.substr(0, rowAt).find_first_not_of(" \r"), std::string::npos)
        << "the live line is blanked before the row:\n"
        << row;
    EXPECT_NE(row.find("\r\n\rsize 2 of 2  Pelorix Scrolling", rowAt), std::string::npos) << row;

    layer::LiveOwnLine("[message] Error: Escape Pressed -> OK");
    const std::string message = Shown();
    EXPECT_NE(message.find("\r[message] Error: Escape Pressed -> OK\r\n\rsize 2 of 2"), std::string::npos) << message;
}

// A signal handler and the end of the program take the line away: blanks over what it wrote.
TEST_F(LiveLine, TakenAwayTheLineLeavesBlanksAndComesBackWithTheNextChange)
{
    layer::LiveRunBegins("", 3, 0);
    layer::LiveStatusLine(" Pelorix Rotate 408 x 408, Size    0.48 MB");
    const std::string drawn = Shown();
    const size_t width = drawn.size() - drawn.rfind('\r') - 1;
    layer::ClearLiveLineFromSignal();
    EXPECT_EQ(Shown(), "\r" + std::string(width, ' ') + "\r");
    layer::ClearLiveLineFromSignal();
    EXPECT_EQ(Shown(), "") << "blanked once";
    layer::LivePanelText("Display Rotated Image 1 Second");
    EXPECT_NE(Shown().find("\rsize 1 of 3  Display Rotated Image 1 Second"), std::string::npos);
    layer::ClearLiveLine();
    const std::string cleared = Shown();
    EXPECT_EQ(cleared.find_first_not_of(" \r"), std::string::npos) << cleared;
    EXPECT_NE(cleared.find(' '), std::string::npos);
}

// A second stopped by Ctrl-Z during the first size: the size itself took next to no time, and
// the sizes after it are estimated from that, not from the second doubled and doubled again.
TEST_F(LiveLine, TimeStoppedIsLeftOutOfTheEstimate)
{
    layer::LiveRunBegins("", 3, 0);
    usleep(1200000);
    layer::LiveLineWasStopped(1200000000LL);
    layer::LiveResultsRow("     0.5    0.01    0.00    0.00     0.0 35307.7    0.01      3\n");
    const std::string shown = Shown();
    EXPECT_NE(shown.find("\rsize 2 of 3  elapsed 0:01, estimate 0:00 left"), std::string::npos) << shown;
}

}  // namespace
