// Progress bars: range, step, position and the wrap of PBM_STEPIT past the maximum.
#include "tests/platform/controls_fixture.h"

#include <vector>

namespace {

using controls_test::ControlsTest;
using ProgressBarTest = ControlsTest;

TEST_F(ProgressBarTest, StartsAtZeroOfZeroToHundredWithStepTen)
{
    HWND bar = Child(PROGRESS_CLASSA, 0, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 50)), MAKELRESULT(0, 100));
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(5, 60)), MAKELRESULT(0, 50));
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 5) << "the position moves into the new range";
    EXPECT_EQ(SendMessageA(bar, PBM_SETSTEP, 1, 0), 10);
    EXPECT_EQ(SendMessageA(bar, PBM_SETSTEP, 3, 0), 1);
}

TEST_F(ProgressBarTest, StepItAdvancesAndStartsOverPastTheMaximum)
{
    struct Case {
        int low, high, step;
        std::vector<int> positions;  // after each PBM_STEPIT
    } cases[] = {
        {0, 25, 10, {10, 20, 0, 10}},
        {0, 20, 10, {10, 20, 0}},  // reaching the maximum is no wrap, passing it is
        {0, 3, 1, {1, 2, 3, 0, 1}},
        {10, 30, 15, {25, 10, 25}},
    };
    for (const Case &c : cases) {
        HWND bar = Child(PROGRESS_CLASSA, 0, 0);
        SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(c.low, c.high));
        SendMessageA(bar, PBM_SETSTEP, c.step, 0);
        std::vector<int> seen;
        int previous = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
        for (size_t i = 0; i < c.positions.size(); ++i) {
            EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), previous) << "returns the previous position";
            previous = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
            seen.push_back(previous);
        }
        EXPECT_EQ(seen, c.positions) << c.low << ".." << c.high << " step " << c.step;
        DestroyWindow(bar);
    }
}

// The program sends its range as an unsigned 16-bit high word: file pieces and image rows
// go beyond 32767.
TEST_F(ProgressBarTest, RangeAboveSignedSixteenBitsStepsToItsEnd)
{
    HWND bar = Child(PROGRESS_CLASSA, 0, 0);
    const int range = 40000;
    SendMessageA(bar, PBM_SETRANGE, 0, static_cast<LPARAM>(range) << 16);
    SendMessageA(bar, PBM_SETSTEP, 1, 0);
    for (int i = 0; i < range; ++i)
        SendMessageA(bar, PBM_STEPIT, 0, 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), range);
    EXPECT_EQ(SendMessageA(bar, PBM_SETRANGE, 0, 0), MAKELRESULT(0, range));
}

TEST_F(ProgressBarTest, SetPosAndDeltaPosStayWithinTheRange)
{
    HWND bar = Child(PROGRESS_CLASSA, 0, 0);
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(10, 20));
    struct Case {
        UINT message;
        int value;
        int previous;
        int position;
    } cases[] = {
        {PBM_SETPOS, 15, 10, 15}, {PBM_DELTAPOS, 3, 15, 18},  {PBM_DELTAPOS, 7, 18, 20},
        {PBM_SETPOS, -4, 20, 10}, {PBM_DELTAPOS, -1, 10, 10}, {PBM_SETPOS, 99, 10, 20},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SendMessageA(bar, c.message, static_cast<WPARAM>(c.value), 0), c.previous);
        EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), c.position) << c.message << " " << c.value;
    }
}

}  // namespace
