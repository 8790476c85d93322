// The scroll test's pass size: the calibration rule, and the passes the test chooses for
// images that fit, fit exactly, barely overhang or overhang the window a lot.
#include "tests/engine_fixture.h"

#include "imageops/display.h"
#include "imageops/scroll.h"
#include "system/intervaltimer.h"

namespace {

using namespace enginetest;

struct CountCase {
    int runSeconds;
    double t;
    int range;
    int expected;
};

TEST(ScrollCount, CalibrationChoosesHalfTheRunTimeWithinTheRange)
{
    const CountCase cases[] = {
        {2, 0.04, 389, 250},   // 800 x 560 client, 408 image: 2 x 0.5 / 0.004
        {2, 0.004, 389, 389},  // capped by the range
        {2, 0.04, -3, 10},     // 570-wide client, 576 image: at least 10
        {1, 1.0, 256, 10},     // slow calibration: at least 10
        {2, 0.0, 256, 256},    // too fast to measure: the range, not an overflow
        {900, 1e-9, 256, 256},
    };
    for (const CountCase &c : cases)
        EXPECT_EQ(ScrollCountFromCalibration(c.runSeconds, c.t, c.range), c.expected)
            << c.runSeconds << " s, t " << c.t << ", range " << c.range;
}

class ScrollTestRun : public RunTest {
protected:
    // The 816 x 816 image loaded into slot A and shown, as phase 7 leaves it.
    void SetUp() override
    {
        RunTest::SetUp();
        MinTime = 1;
        Start();
        RunPhases(1, 6);
        HDC dc = GetDC(MainWindow);
        ASSERT_EQ(ShowSlotImage(dc), 1);
        ReleaseDC(MainWindow, dc);
    }
};

TEST_F(ScrollTestRun, ImageJustTallerThanTheWindowMovesOneRowAtATime)
{
    ClientRect.bottom = ImageHeight - 6;
    ShownHeight = ClientRect.bottom;
    RunSeconds = 1;
    ASSERT_EQ(ScrollTest(), 1) << ErrorText;
    EXPECT_GE(ScrollSteps, 12);
    EXPECT_EQ(ScrollSteps % 12, 0) << "whole passes of 6 copies out and 6 back";
    EXPECT_GE(LastElapsed, 1.0);
}

// Exactly as tall as the client area, the image fits: it moves sideways, never down a range
// of no rows. The copies start 2 pixels in, so the column inside the frame stays white.
TEST_F(ScrollTestRun, ImageExactlyAsTallAsTheWindowScrollsSideways)
{
    ClientRect.bottom = ImageHeight;
    ShownHeight = ImageHeight;
    RunSeconds = 1;
    ASSERT_EQ(ScrollTest(), 1) << ErrorText;
    EXPECT_GE(ScrollSteps, 20);
    HDC dc = GetDC(MainWindow);
    EXPECT_EQ(GetPixel(dc, 1, ImageHeight / 2), RGB(255, 255, 255));
    ReleaseDC(MainWindow, dc);
}

TEST_F(ScrollTestRun, CalibrationThatAlreadyTakesTheRunTimeEndsTheTest)
{
    ClientRect.bottom = 560;
    ShownHeight = 560;
    RunSeconds = 0;
    ASSERT_EQ(ScrollTest(), 1) << ErrorText;
    EXPECT_EQ(ScrollSteps, 20);
}

TEST_F(ScrollTestRun, ImageThatFitsButLeavesNoRoomScrollsTenPixels)
{
    // The image fits the height, and the width leaves a range of -1: 10 copies each way.
    ClientRect = RECT{0, 0, 816 + 2, 900};
    ShownWidth = ShownHeight = 816;
    RunSeconds = 1;
    ASSERT_EQ(ScrollTest(), 1) << ErrorText;
    EXPECT_GE(ScrollSteps, 20);
    EXPECT_EQ(ScrollSteps % 20, 0);
}

TEST_F(ScrollTestRun, EscapeStopsAPass)
{
    testdesk::PressKey(VK_ESCAPE);
    EXPECT_EQ(ScrollTest(), 0);
    EXPECT_STREQ(ErrorText, "Escape Pressed");
}

}  // namespace
