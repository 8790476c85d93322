// Rectangle with the DC's pen and brush, GetPixel's colour order and range, device capabilities.
#include "tests/platform/guitestwindows.h"

#include <gtest/gtest.h>

namespace {

struct RectCase {
    const char *what;
    int pen;  // stock object numbers
    int brush;
    unsigned corner, edge, inside, lastInside, outside;  // pixels at (10,10), (15,10), (12,12), (18,18), (20,20)
};

// Names the case in test listings instead of its bytes.
void PrintTo(const RectCase &c, std::ostream *out) { *out << c.what; }

class RectangleDrawing : public ::testing::TestWithParam<RectCase> {};

// Rectangle(10, 10, 20, 20) on a grey screen: right and bottom are exclusive.
TEST_P(RectangleDrawing, FramesAndFills)
{
    testdesk::Reset();
    const RectCase c = GetParam();
    HDC screen = GetDC(nullptr);
    SelectObject(screen, GetStockObject(GRAY_BRUSH));
    SelectObject(screen, GetStockObject(NULL_PEN));
    Rectangle(screen, 0, 0, 41, 41);  // grey background, 40 x 40 without a pen
    SelectObject(screen, GetStockObject(c.pen));
    SelectObject(screen, GetStockObject(c.brush));
    EXPECT_TRUE(Rectangle(screen, 10, 10, 20, 20));
    EXPECT_EQ(testdesk::ScreenPixel(10, 10), c.corner);
    EXPECT_EQ(testdesk::ScreenPixel(15, 10), c.edge);
    EXPECT_EQ(testdesk::ScreenPixel(12, 12), c.inside);
    EXPECT_EQ(testdesk::ScreenPixel(18, 18), c.lastInside);
    EXPECT_EQ(testdesk::ScreenPixel(19, 19), c.pen == NULL_PEN ? 0x808080u : c.edge);
    EXPECT_EQ(testdesk::ScreenPixel(20, 20), c.outside);
    ReleaseDC(nullptr, screen);
}

INSTANTIATE_TEST_SUITE_P(PensAndBrushes, RectangleDrawing,
                         ::testing::Values(RectCase{"BlackPenWhiteBrush", BLACK_PEN, WHITE_BRUSH, 0x000000, 0x000000,
                                                    0xFFFFFF, 0xFFFFFF, 0x808080},
                                           RectCase{"BlackPenNullBrush", BLACK_PEN, NULL_BRUSH, 0x000000, 0x000000,
                                                    0x808080, 0x808080, 0x808080},
                                           RectCase{"NullPenWhiteBrush", NULL_PEN, WHITE_BRUSH, 0xFFFFFF, 0xFFFFFF,
                                                    0xFFFFFF, 0xFFFFFF, 0x808080}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST(Rectangle, DefaultsToBlackFrameAndWhiteFill)
{
    testdesk::Reset();
    HDC screen = GetDC(nullptr);
    Rectangle(screen, 0, 0, 5, 5);
    EXPECT_EQ(GetPixel(screen, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(screen, 2, 2), RGB(255, 255, 255));
    ReleaseDC(nullptr, screen);
}

TEST(GetPixel, ReturnsBlueGreenRedOrderAndInvalidOutsideTheClip)
{
    testdesk::Reset();
    // One pixel of 0x00RRGGBB = 0x123456 drawn through a 24-bit DIB (blue, green, red bytes).
    BYTE pixel[4] = {0x56, 0x34, 0x12, 0};
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 1, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HWND w = guitest::MakeTopLevel(0, 0, 100, 100);
    HDC dc = GetDC(w);
    StretchDIBits(dc, 3, 4, 1, 1, 0, 0, 1, 1, pixel, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(GetPixel(dc, 3, 4), RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(GetPixel(dc, 3, 4), 0x563412u);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, client.right, 0), CLR_INVALID);
    ReleaseDC(w, dc);
}

// The headless screen is our layer's own: layer_tests.exe (under Wine) leaves it out.
#ifndef _WIN32
TEST(GetDeviceCaps, DescribesTheHeadlessScreen)
{
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, HORZRES), 1024);
    EXPECT_EQ(GetDeviceCaps(screen, VERTRES), 768);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen, PLANES), 1);
    EXPECT_EQ(GetDeviceCaps(screen, VREFRESH), 0);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
    ReleaseDC(nullptr, screen);
}
#endif

}  // namespace
