// The slot image on the screen: a wide image centred in both drawing forms, the slow form's
// vertical scroll back at the first row, the scroll rate of an image larger than the window,
// and the pass a failing scroll copy names.
#include "tests/engine_fixture.h"

#include "engine/phasesteps.h"
#include "imageops/bmpimage.h"
#include "imageops/display.h"
#include "imageops/scroll.h"
#include "system/intervaltimer.h"

#include <string>

namespace {

using namespace enginetest;

// Every pixel tells where it lies: blue and green the low bytes of column and array row
// (bottom row first), red their high nibbles.
COLORREF PixelColour(int row, int column)
{
    return RGB(((column >> 8) & 0xF) | ((row >> 8) << 4), row & 0xFF, column & 0xFF);
}

struct Place {
    int row, column;
};

Place PlaceOf(COLORREF colour)
{
    const int red = GetRValue(colour);
    return {GetGValue(colour) | ((red >> 4) << 8), GetBValue(colour) | ((red & 0xF) << 8)};
}

class SlotDisplayTest : public RunTest {
protected:
    // Slot A gets an N x N image wider than the client area, with its bitmap and DC, as the
    // DisplaySource that a load leaves.
    void SetUp() override
    {
        RunTest::SetUp();
        Start();
        GetClientRect(MainWindow, &ClientRect);
        ASSERT_LT(ClientRect.bottom, ClientRect.right) << "the test wants a landscape client area";
        MakeSlotImage((ClientRect.right / 4 + 20) * 4);
    }
    // Slot A gets an n x n image, each pixel telling its place, as the DisplaySource.
    void MakeSlotImage(int n)
    {
        N = n;
        ReleaseSlot(SlotA);
        SlotA.memory = CommitBlock((int)BmpDataBytes(N));
        WriteBmpFileHeader(SlotA.memory, (int)BmpDataBytes(N));
        SlotA.header = WriteBmpInfoHeader(SlotA.memory, N);
        for (int r = 0; r < N; ++r)
            for (int c = 0; c < N; ++c) {
                BYTE *p = SlotA.memory + BmpPixelOffset + (size_t)3 * (r * N + c);
                const COLORREF colour = PixelColour(r, c);
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
        HDC dc = GetDC(MainWindow);
        SlotA.bitmap = MakeDeviceBitmap(dc, SlotA.header);
        SlotA.dc = CreateCompatibleDC(dc);
        SelectObject(SlotA.dc, SlotA.bitmap);
        ReleaseDC(MainWindow, dc);
        ASSERT_NE(SlotA.bitmap, nullptr);
        ImageWidth = ImageHeight = N;
        FileSize = (int)BmpDataBytes(N);
        DisplaySource = {SlotA.memory, SlotA.dc, SlotA.header, 1, SlotA.memory + BmpPixelOffset, SlotA.header, 1};
    }
    Place Shown(int x, int y)
    {
        HDC dc = GetDC(MainWindow);
        const Place place = PlaceOf(GetPixel(dc, x, y));
        ReleaseDC(MainWindow, dc);
        return place;
    }
    int Show()
    {
        HDC dc = GetDC(MainWindow);
        const int result = ShowSlotImage(dc);
        ReleaseDC(MainWindow, dc);
        return result;
    }
    int N = 0;
};

TEST_F(SlotDisplayTest, WideImageIsCentredWithOneOffsetInBothForms)
{
    for (int fast : {1, 0}) {
        RestoreAllRows(SlotA.header);
        DisplaySource.fast = fast;
        ASSERT_EQ(Show(), 1) << ErrorText;
        const int offset = (N - ClientRect.right) / 2;
        EXPECT_EQ(ShownOffsetX, offset);
        EXPECT_EQ(ShownOffsetY, offset);
        EXPECT_EQ(ShownWidth, ClientRect.right);
        EXPECT_EQ(ShownHeight, ClientRect.bottom);
        const POINT samples[] = {{0, 0}, {7, 5}, {ShownWidth - 1, ShownHeight - 1}};
        for (const POINT &at : samples) {
            const Place place = Shown(at.x, at.y);
            EXPECT_EQ(place.column, offset + at.x) << "fast " << fast << " at " << at.x << "," << at.y;
            // The bitmap counts rows from the top of the picture; the block from its bottom,
            // starting offset rows in and presenting only the shown rows.
            const int row = fast ? N - 1 - offset - at.y : offset + ShownHeight - 1 - at.y;
            EXPECT_EQ(place.row, row) << "fast " << fast << " at " << at.x << "," << at.y;
        }
    }
    EXPECT_EQ(Read32(SlotA.memory + 22), (uint32_t)ShownHeight) << "the slow form keeps the shown height";
    EXPECT_EQ(Read32(SlotA.memory + 34), 3u * N * ShownHeight);
}

// An image narrower than the window moves one pixel at a time and back: each column right
// of the last copy (at x = 2) was last drawn by the copy one pixel further left, so it shows
// the image's last column, and the farthest copy ends two pixels inside the client area.
TEST_F(SlotDisplayTest, HorizontalPassMovesOnePixelAtATimeAndStaysInsideTheWindow)
{
    const COLORREF background = RGB(255, 255, 255);
    for (int fast : {1, 0}) {
        SCOPED_TRACE(fast ? "BitBlt" : "StretchDIBits");
        MakeSlotImage(64);
        DisplaySource.fast = fast;
        ASSERT_EQ(Show(), 1) << ErrorText;
        ASSERT_EQ(ShownWidth, N);
        HDC dc = GetDC(MainWindow);
        FillRect(dc, &ClientRect, (HBRUSH)GetStockObject(WHITE_BRUSH));
        const int count = ClientRect.right - ShownWidth - 3;  // the widest pass the test makes
        ASSERT_EQ(HorizontalScrollPass(count, dc), 1) << ErrorText;
        const int farEdge = count + 1 + ShownWidth;  // one past the farthest copy's last column
        EXPECT_EQ(farEdge, ClientRect.right - 2);
        EXPECT_EQ(GetPixel(dc, 1, 1), background) << "nothing left of the first copy";
        EXPECT_EQ(GetPixel(dc, 2, 0), background) << "the copies stand one pixel below the top";
        EXPECT_EQ(GetPixel(dc, farEdge, 1), background) << "nothing past the farthest copy";
        EXPECT_EQ(GetPixel(dc, ClientRect.right - 1, 1), background);
        ReleaseDC(MainWindow, dc);
        for (int x = 2; x < 2 + ShownWidth; x += 7)
            ASSERT_EQ(Shown(x, 1).column, x - 2) << "the last copy stands at x = 2; column " << x;
        for (int x = 2 + ShownWidth; x < farEdge; ++x)
            ASSERT_EQ(Shown(x, 1).column, N - 1) << "a copy for every pixel; column " << x;
    }
}

TEST_F(SlotDisplayTest, SlowVerticalScrollEndsAtTheFirstRow)
{
    DisplaySource.fast = 0;
    ASSERT_EQ(Show(), 1) << ErrorText;
    ASSERT_GT(ImageHeight - ClientRect.bottom, 10);
    RunSeconds = 1;
    ASSERT_EQ(ScrollTest(), 1) << ErrorText;
    EXPECT_GE(ScrollSteps, 20);
    EXPECT_EQ(DisplaySource.dibPixels, SlotA.memory + BmpPixelOffset);
    EXPECT_EQ(Read32(SlotA.memory + 22), (uint32_t)ShownHeight);
    // The last copy drew the bottom rows of the picture one pixel below the top edge.
    const Place place = Shown(0, 1);
    EXPECT_EQ(place.row, ShownHeight - 1);
    EXPECT_EQ(place.column, 0);
}

// The log's scroll rate counts the screen area redrawn per copy, the shown part only: for an
// image larger than the window that is the client area, at the screen's bytes per pixel.
TEST_F(SlotDisplayTest, ScrollRateCountsTheClientAreaOfAnImageLargerThanTheWindow)
{
    ASSERT_EQ(Show(), 1) << ErrorText;
    RunSeconds = 1;
    ASSERT_EQ(ScrollPhase(), 1) << ErrorText;
    ASSERT_GT(ScrollSteps, 0);
    const double screenBytesPerCopy = (ScreenBits / 8.0) * ClientRect.right * ClientRect.bottom;
    const double expected = screenBytesPerCopy * 1e-6 * ScrollSteps / LastElapsed;
    EXPECT_NEAR(SizeResult[SizeIndex].scrollMBPerSec, expected, expected * 1e-9);
}

struct PassFailureCase {
    const char *name;
    int fast;
    int rowsBelowImage;  // client height minus image height
    std::string text;
};

TEST_F(SlotDisplayTest, FailingCopyNamesTheStepsOfThePassesBefore)
{
    const PassFailureCase cases[] = {
        {"horizontal calibration", 1, 10, "BitBlt 3 Failed Pass 0 Error 6 0x00000006"},
        {"vertical calibration", 1, -100, "BitBlt 5 Failed Pass 20 Error 6 0x00000006"},
        {"vertical, no calibration", 1, -5, "BitBlt 5 Failed Pass 0 Error 6 0x00000006"},
        {"horizontal calibration, slow", 0, 10, "StretchDIBits 2 Failed Pass 0 Error 87 0x00000057"},
    };
    for (const PassFailureCase &c : cases) {
        ClientRect.bottom = N + c.rowsBelowImage;
        ShownWidth = N < ClientRect.right ? N : ClientRect.right;
        ShownHeight = N < ClientRect.bottom ? N : ClientRect.bottom;
        DisplaySource.fast = c.fast;
        DisplaySource.dc = nullptr;         // copies from no DC fail
        DisplaySource.dibPixels = nullptr;  // and so do those from no pixels
        EXPECT_EQ(ScrollTest(), 0) << c.name;
        EXPECT_EQ(std::string(ErrorText), c.text) << c.name;
    }
}

}  // namespace
