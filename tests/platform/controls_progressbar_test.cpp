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

// Each step advances by the step until the position would pass the maximum; then the bar
// "starts over again from the beginning" (PBM_STEPIT's documentation): the position goes back
// to the minimum, or as far past it as the step overshot the maximum, at most one step.
TEST_F(ProgressBarTest, StepItAdvancesAndStartsOverPastTheMaximum)
{
    struct Case {
        int low, high, step;
        int inRange;  // the steps that stay within the range
    } cases[] = {
        {0, 25, 10, 2},
        {0, 20, 10, 2},  // reaching the maximum is no wrap, passing it is
        {0, 3, 1, 3},
        {10, 30, 15, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " step " << c.step);
        HWND bar = Child(PROGRESS_CLASSA, 0, 0);
        SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(c.low, c.high));
        SendMessageA(bar, PBM_SETSTEP, c.step, 0);
        int position = c.low;
        for (int i = 0; i < c.inRange; ++i) {
            EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), position) << "returns the previous position";
            position += c.step;
            EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), position);
        }
        EXPECT_EQ(SendMessageA(bar, PBM_STEPIT, 0, 0), position);
        const int wrapped = static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0));
        EXPECT_GE(wrapped, c.low);
        EXPECT_LE(wrapped, c.low + c.step);
        EXPECT_LT(wrapped, position);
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

// Which pixels a step repaints is our layer's painting (a Win32 bar draws blocks, or a visual
// style's face): layer_tests.exe (under Wine) leaves this case out.
#ifndef _WIN32
// After every step the filled part reaches as far as the position goes, and a step repaints
// only the strip its fill moved across: a mark drawn on the bar's face elsewhere stays until the
// fill reaches it, and a step that leaves the width as it was draws nothing at all.
TEST_F(ProgressBarTest, StepsRepaintOnlyTheStripTheFillMovesAcross)
{
    ShowWindow(parent, SW_SHOW);
    HWND bar = Child(PROGRESS_CLASSA, 0, 0);                 // 200 pixels wide, 196 inside the edge
    SendMessageA(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 392));  // two steps to a pixel
    SendMessageA(bar, PBM_SETSTEP, 1, 0);
    HDC dc = GetDC(bar);
    const COLORREF fill = GetSysColor(COLOR_HIGHLIGHT), face = GetSysColor(COLOR_BTNFACE), mark = RGB(0, 0, 0);
    const RECT markBox{190, 40, 194, 44};
    FillRect(dc, &markBox, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    const RECT edgeMark{1, 60, 2, 61};  // the bar's left edge, outside every strip
    FillRect(dc, &edgeMark, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    for (int position = 1; position <= 392; ++position) {
        SendMessageA(bar, PBM_STEPIT, 0, 0);
        const int filled = position / 2;
        if (filled > 0) {
            ASSERT_EQ(GetPixel(dc, 1 + filled, 50), fill) << "position " << position;
        }
        if (filled < 196) {
            ASSERT_EQ(GetPixel(dc, 2 + filled, 50), face) << "position " << position;
        }
        // The mark's column 192 is in a strip only once the fill has passed it.
        ASSERT_EQ(GetPixel(dc, 192, 42), 2 + filled > 192 ? fill : mark) << "position " << position;
        ASSERT_EQ(GetPixel(dc, 193, 42), 2 + filled > 193 ? fill : mark) << "position " << position;
        ASSERT_EQ(GetPixel(dc, 1, 60), mark) << "position " << position;
    }
    SendMessageA(bar, PBM_STEPIT, 0, 0);  // past the maximum: back to empty
    EXPECT_EQ(GetPixel(dc, 2, 50), face);
    EXPECT_EQ(GetPixel(dc, 192, 42), face);
    // A repaint of the whole bar (an exposure) draws its edge again.
    InvalidateRect(bar, nullptr, FALSE);
    UpdateWindow(bar);
    EXPECT_NE(GetPixel(dc, 1, 60), mark);
    ReleaseDC(bar, dc);
}
#endif

}  // namespace
