// BitBlt and StretchDIBits onto the screen: clipping, row order, the shortened header.
#include "tests/platform/guitestwindows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;

// A memory DC holding a w x h device-dependent bitmap whose pixel (x, y) is 0x00, y, x + 1.
struct SourceImage {
    HDC dc;
    HBITMAP bitmap;
    SourceImage(int w, int h)
    {
        BITMAPINFO info{};
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        std::vector<uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px[static_cast<size_t>(y * w + x)] = static_cast<uint32_t>(((y & 0xFF) << 8) | ((x + 1) & 0xFF));
        bitmap = CreateDIBitmap(guitest::ScreenDc(), &info.bmiHeader, CBM_INIT, px.data(), &info, DIB_RGB_COLORS);
        dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bitmap);
    }
    ~SourceImage()
    {
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
};

TEST(BitBlt, ClipsAtTheScreenEdge)
{
    testdesk::Reset();
    SourceImage src(64, 64);
    HDC screen = GetDC(nullptr);
    EXPECT_TRUE(BitBlt(screen, kScreenW - 10, kScreenH - 5, 64, 64, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(testdesk::ScreenPixel(kScreenW - 10, kScreenH - 5), 0x000001u);
    EXPECT_EQ(testdesk::ScreenPixel(kScreenW - 1, kScreenH - 1), 0x00040Au);
    // Entirely off the screen: done, nothing drawn.
    EXPECT_TRUE(BitBlt(screen, kScreenW + 5, 0, 64, 64, src.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(screen, -64, -64, 64, 64, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(testdesk::ScreenPixel(0, 0), 0u);
#ifndef _WIN32  // our layer's own limit: it copies with SRCCOPY only
    SetLastError(0);
    EXPECT_FALSE(BitBlt(screen, 0, 0, 4, 4, src.dc, 0, 0, 0x00EE0086));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
#endif
    ReleaseDC(nullptr, screen);
}

TEST(BitBlt, ClipsToTheSourceAndTheWindowsClientArea)
{
    testdesk::Reset();
    SourceImage src(16, 16);
    HWND w = guitest::MakeTopLevel(100, 50, 40, 60);
    testdesk::DispatchPending();  // painted: its white background is what a clipped copy leaves
    RECT client;
    GetClientRect(w, &client);
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    HDC dc = GetDC(w);
    const unsigned frameLeft = testdesk::ScreenPixel(origin.x - 1, origin.y);
    const unsigned frameRight = testdesk::ScreenPixel(origin.x + client.right, origin.y + 10);
    // A source offset of 8 leaves 8 columns and rows to copy; negative destination loses 2 more.
    EXPECT_TRUE(BitBlt(dc, -2, -2, 30, 30, src.dc, 8, 8, SRCCOPY));
    EXPECT_EQ(testdesk::ScreenPixel(origin.x, origin.y), 0x000A0Bu);  // source (10, 10)
    EXPECT_EQ(testdesk::ScreenPixel(origin.x + 5, origin.y + 5), 0x000F10u);
    EXPECT_EQ(testdesk::ScreenPixel(origin.x + 6, origin.y), 0xFFFFFFu);  // beyond the source
    EXPECT_EQ(testdesk::ScreenPixel(origin.x - 1, origin.y), frameLeft);  // the frame is not the client
    // A wide copy stops at the client's right edge.
    EXPECT_TRUE(BitBlt(dc, client.right - 3, 10, 16, 1, src.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(testdesk::ScreenPixel(origin.x + client.right - 1, origin.y + 10), 0x000003u);
    EXPECT_EQ(testdesk::ScreenPixel(origin.x + client.right, origin.y + 10), frameRight);
    ReleaseDC(w, dc);
}

TEST(BitBlt, CopiesFromTheScreenIntoABitmap)
{
    testdesk::Reset();
    SourceImage src(8, 8), dst(8, 8);
    HDC screen = GetDC(nullptr);
    BitBlt(screen, 20, 20, 8, 8, src.dc, 0, 0, SRCCOPY);
    EXPECT_TRUE(BitBlt(dst.dc, 0, 0, 8, 8, screen, 21, 22, SRCCOPY));
    EXPECT_EQ(GetPixel(dst.dc, 0, 0), RGB(0, 2, 2));  // screen (21, 22) = source (1, 2)
    ReleaseDC(nullptr, screen);
}

// The program draws only the shown rows of a bottom-up image: it sets biHeight to the shown
// height and passes the first row to draw. Destination row 0 is then the last row given.
TEST(StretchDIBits, DrawsAShortenedBottomUpHeaderAtOneToOne)
{
    testdesk::Reset();
    const int width = 8, height = 6, shown = 3;
    std::vector<BYTE> image(static_cast<size_t>(width * height * 3));
    for (int row = 0; row < height; ++row)
        for (int x = 0; x < width; ++x) {
            BYTE *p = &image[static_cast<size_t>((row * width + x) * 3)];
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(row);
            p[2] = 0x80;
        }
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), width, shown, 1, 24, BI_RGB, static_cast<DWORD>(3 * width * shown), 0, 0, 0, 0};
    const BYTE *firstRow = &image[static_cast<size_t>(2 * width * 3)];  // stored rows 2, 3, 4
    HDC screen = GetDC(nullptr);
    EXPECT_GT(StretchDIBits(screen, 10, 10, 4, shown, 1, 0, 4, shown, firstRow, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(testdesk::ScreenPixel(10, 10), 0x800401u);  // top: stored row 4, x 1
    EXPECT_EQ(testdesk::ScreenPixel(13, 12), 0x800204u);  // bottom: stored row 2, x 4
    EXPECT_EQ(testdesk::ScreenPixel(14, 10), 0u);
    EXPECT_EQ(testdesk::ScreenPixel(10, 13), 0u);
    // ySrc counts from the bottom of the DIB: one row up leaves out the bottom given row.
    EXPECT_GT(StretchDIBits(screen, 30, 10, 4, 2, 0, 1, 4, 2, firstRow, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(testdesk::ScreenPixel(30, 10), 0x800400u);
    EXPECT_EQ(testdesk::ScreenPixel(30, 11), 0x800300u);
    EXPECT_EQ(testdesk::ScreenPixel(30, 12), 0u);
    // Clipped at the screen's bottom edge: only the visible rows are drawn.
    EXPECT_GT(
        StretchDIBits(screen, 0, kScreenH - 1, 4, shown, 0, 0, 4, shown, firstRow, &info, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(testdesk::ScreenPixel(0, kScreenH - 1), 0x800400u);
    ReleaseDC(nullptr, screen);
}

// StretchDIBits returns the scan lines it copied (its documentation): the rows asked for, and
// at the screen's bottom edge only those that are drawn.
TEST(StretchDIBits, ReturnsTheScanLinesCopied)
{
    testdesk::Reset();
    const int width = 8, shown = 3;
    std::vector<BYTE> rows(static_cast<size_t>(width * shown * 3), 0x80);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), width, shown, 1, 24, BI_RGB, static_cast<DWORD>(3 * width * shown), 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(StretchDIBits(screen, 10, 10, 4, shown, 1, 0, 4, shown, rows.data(), &info, DIB_RGB_COLORS, SRCCOPY),
              shown);
    EXPECT_EQ(StretchDIBits(screen, 30, 10, 4, 2, 0, 1, 4, 2, rows.data(), &info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(
        StretchDIBits(screen, 0, kScreenH - 1, 4, shown, 0, 0, 4, shown, rows.data(), &info, DIB_RGB_COLORS, SRCCOPY),
        1);
    ReleaseDC(nullptr, screen);
}

// Our layer's own limit (Win32 scales): layer_tests.exe (under Wine) leaves it out.
#ifndef _WIN32
TEST(StretchDIBits, RefusesScalingWithGdiError)
{
    testdesk::Reset();
    std::vector<BYTE> image(4 * 4 * 3, 0);
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 4, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    SetLastError(0);
    EXPECT_EQ(StretchDIBits(screen, 0, 0, 8, 8, 0, 0, 4, 4, image.data(), &info, DIB_RGB_COLORS, SRCCOPY),
              static_cast<int>(GDI_ERROR));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    info.bmiHeader.biBitCount = 8;
    EXPECT_EQ(StretchDIBits(screen, 0, 0, 4, 4, 0, 0, 4, 4, image.data(), &info, DIB_RGB_COLORS, SRCCOPY),
              static_cast<int>(GDI_ERROR));
    ReleaseDC(nullptr, screen);
}

#endif

}  // namespace
