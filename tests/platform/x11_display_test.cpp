// The layer on a real X display: screen settings from the X screen, and drawing on a window
// that a pixel read sees only once the server has carried it out (skipped without DISPLAY).
#include "platform/gdi/gdi.h"
#include "platform/winapi.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#ifdef PELORIX_TEST_X11
#include <X11/Xlib.h>
#ifdef PELORIX_TEST_XRANDR
#include <X11/extensions/Xrandr.h>
#endif
#endif

namespace {

bool HaveDisplay()
{
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

#define REQUIRE_DISPLAY() \
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the X11 presenter is not in use"

HWND MakeWindow()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "X11DisplayTest";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
    return CreateWindowExA(0, "X11DisplayTest", "x11 display test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                           nullptr, nullptr, nullptr, nullptr);
}

// A bottom-up 24-bit DIB of one colour, as the program's images are held.
struct Dib {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    Dib(int width, int height, COLORREF colour)
    {
        header.biSize = sizeof header;
        header.biWidth = width;
        header.biHeight = height;
        header.biPlanes = 1;
        header.biBitCount = 24;
        header.biCompression = BI_RGB;
        size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
        bits.resize(stride * static_cast<size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                BYTE *p = &bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
                p[0] = GetBValue(colour);
                p[1] = GetGValue(colour);
                p[2] = GetRValue(colour);
            }
    }
    const BITMAPINFO *info() const { return reinterpret_cast<const BITMAPINFO *>(&header); }
};

}  // namespace

TEST(X11Display, ScreenSettingsComeFromTheXScreen)
{
    REQUIRE_DISPLAY();
    HDC dc = GetDC(nullptr);
#ifdef PELORIX_TEST_X11
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), DisplayWidth(display, DefaultScreen(display)));
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), DisplayHeight(display, DefaultScreen(display)));
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), DefaultDepth(display, DefaultScreen(display)));
#ifdef PELORIX_TEST_XRANDR
    // The refresh rate is RandR's for the current mode (Xvfb's is 0: "at default Hz").
    int eventBase = 0, errorBase = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase)) {
        XRRScreenConfiguration *config = XRRGetScreenInfo(display, DefaultRootWindow(display));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(GetDeviceCaps(dc, VREFRESH), XRRConfigCurrentRate(config));
        XRRFreeScreenConfigInfo(config);
    }
#endif
    XCloseDisplay(display);
#endif
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), GetDeviceCaps(dc, HORZRES));
    ReleaseDC(nullptr, dc);
}

// Each way the program draws on its window, with a new colour each time: the pixel read
// after it returns that colour, so the read waited for the drawing on the server.
TEST(X11Display, PixelReadSeesEachDrawingPath)
{
    REQUIRE_DISPLAY();
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    const COLORREF colours[] = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200), RGB(250, 250, 0)};
    for (COLORREF colour : colours) {
        SCOPED_TRACE(colour);
        // The slow form: rows of a DIB converted and put on the window.
        Dib full(600, 440, colour);
        ASSERT_EQ(
            StretchDIBits(dc, 0, 0, 600, 440, 0, 0, 600, 440, full.bits.data(), full.info(), DIB_RGB_COLORS, SRCCOPY),
            440);
        EXPECT_EQ(GetPixel(dc, 2, 1), colour);

        // The fast form: a device-dependent bitmap copied from its memory DC.
        COLORREF other = RGB(255 - GetRValue(colour), 255 - GetGValue(colour), 255 - GetBValue(colour));
        Dib small(64, 32, other);
        HBITMAP bitmap = CreateDIBitmap(dc, &small.header, CBM_INIT, small.bits.data(), small.info(), DIB_RGB_COLORS);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_NE(gdi::FindBitmap(bitmap)->displayCopy, 0UL) << "a DDB must live on the display";
        HDC memory = CreateCompatibleDC(dc);
        SelectObject(memory, bitmap);
        ASSERT_TRUE(BitBlt(dc, 0, 0, 64, 32, memory, 0, 0, SRCCOPY));
        EXPECT_EQ(GetPixel(dc, 2, 1), other);
        EXPECT_EQ(GetPixel(dc, 100, 100), colour) << "outside the copy the slow form's picture stays";
        DeleteDC(memory);
        EXPECT_TRUE(DeleteObject(bitmap));

        // Rectangle: a black frame round a white inside.
        ASSERT_TRUE(Rectangle(dc, 0, 0, 20, 20));
        EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(dc, 2, 1), RGB(255, 255, 255));
    }
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

// A copy from a source offset, as the scroll test makes them: the right part of the bitmap lands.
TEST(X11Display, BitBltTakesTheSourceOffset)
{
    REQUIRE_DISPLAY();
    HWND window = MakeWindow();
    HDC dc = GetDC(window);
    Dib left(32, 16, RGB(0, 0, 255));
    HBITMAP bitmap = CreateDIBitmap(dc, &left.header, CBM_INIT, left.bits.data(), left.info(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    // The bitmap's right half becomes red through a fill of the memory DC, which the display copy follows.
    HGDIOBJ oldPen = SelectObject(memory, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(BLACK_BRUSH));
    Rectangle(memory, 16, 0, 33, 17);
    SelectObject(memory, oldPen);
    SelectObject(memory, oldBrush);
    ASSERT_TRUE(BitBlt(dc, 5, 5, 16, 16, memory, 16, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 6, 6), RGB(0, 0, 0));
    ASSERT_TRUE(BitBlt(dc, 5, 5, 16, 16, memory, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 6, 6), RGB(0, 0, 255));
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

// Where no window manager draws captions the layer draws them on the X window itself, and a
// dialog's controls paint themselves through GDI onto it: both read back from the server.
TEST(X11Display, CaptionAndControlsAreDrawnOnTheXWindow)
{
    REQUIRE_DISPLAY();
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    SetFocus(window);  // the active window's caption is navy
    SetWindowTextA(window, "x11 status line");
    HDC whole = GetWindowDC(window);
    EXPECT_EQ(GetPixel(whole, 400, 10), RGB(0, 0, 0x80)) << "the caption band";
    ReleaseDC(window, whole);
    HWND panel = CreateDialogParamA(
        nullptr, "Progress2", window, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(panel, nullptr);
    HWND list = GetDlgItem(panel, IDC_TEXT_LIST);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Display Rotated Image 1 Second"));
    UpdateWindow(panel);
    HDC dc = GetDC(list);
    int ink = 0;
    for (int x = 0; x < 200; ++x)
        ink += GetPixel(dc, x, 6) == RGB(0, 0, 0);
    EXPECT_GT(ink, 10) << "the panel's text is on the display";
    EXPECT_EQ(GetPixel(dc, 210, 6), RGB(0xFF, 0xFF, 0xFF)) << "the list's white field past the text";
    ReleaseDC(list, dc);
    DestroyWindow(panel);
    DestroyWindow(window);
}

// A bitmap wider than the screen: a copy whose source straddles a screen width of it shows
// both sides at the right place, and a change drawn across that column reaches the display.
TEST(X11Display, BitmapWiderThanTheScreenCopiesAcrossEveryColumn)
{
    REQUIRE_DISPLAY();
    HWND window = MakeWindow();
    HDC dc = GetDC(window);
    const int screen = GetSystemMetrics(SM_CXSCREEN);
    const int width = 2 * screen + 50;
    // Left of the screen width blue, right of it green, per column: the DIB is filled by rows.
    Dib dib(width, 40, RGB(0, 0, 255));
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    for (int y = 0; y < 40; ++y)
        for (int x = screen; x < width; ++x) {
            BYTE *p = &dib.bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3];
            p[0] = 0;
            p[1] = x < 2 * screen ? 255 : 128;
            p[2] = 0;
        }
    HBITMAP bitmap = CreateDIBitmap(dc, &dib.header, CBM_INIT, dib.bits.data(), dib.info(), DIB_RGB_COLORS);
    ASSERT_NE(bitmap, nullptr);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);

    RECT client{0, 0, 640, 480};
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    struct Case {
        int sx;   // the source column that the window's column 10 shows
        int end;  // the first column of the window past the copy
        COLORREF atStart, beforeEdge, afterEdge;
    };
    // Each copy is 200 wide at x = 10 of the window, with an edge of the colours 100 columns in;
    // the second runs into the bitmap's last 50 columns and ends with them.
    for (const Case &c : {Case{screen - 100, 210, RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 255, 0)},
                          Case{2 * screen - 100, 160, RGB(0, 255, 0), RGB(0, 255, 0), RGB(0, 128, 0)}}) {
        SCOPED_TRACE(c.sx);
        ASSERT_TRUE(BitBlt(dc, 10, 5, 200, 30, memory, c.sx, 0, SRCCOPY));
        EXPECT_EQ(GetPixel(dc, 10, 6), c.atStart);
        EXPECT_EQ(GetPixel(dc, 109, 6), c.beforeEdge);
        EXPECT_EQ(GetPixel(dc, 110, 6), c.afterEdge);
        EXPECT_EQ(GetPixel(dc, c.end - 1, 34), c.afterEdge);
        EXPECT_EQ(GetPixel(dc, c.end, 6), RGB(255, 255, 255)) << "nothing past the copy";
        FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    // A black box drawn in memory across the screen-width column, then copied out.
    HGDIOBJ oldPen = SelectObject(memory, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(memory, GetStockObject(BLACK_BRUSH));
    Rectangle(memory, screen - 20, 10, screen + 21, 21);
    SelectObject(memory, oldPen);
    SelectObject(memory, oldBrush);
    ASSERT_TRUE(BitBlt(dc, 10, 5, 200, 30, memory, screen - 100, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(dc, 90, 15), RGB(0, 0, 0)) << "the box's left part";
    EXPECT_EQ(GetPixel(dc, 129, 15), RGB(0, 0, 0)) << "the box's right part";
    EXPECT_EQ(GetPixel(dc, 89, 15), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(dc, 130, 15), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 110, 25), RGB(0, 255, 0)) << "below the box";

    DeleteDC(memory);
    EXPECT_TRUE(DeleteObject(bitmap));
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

#ifdef PELORIX_TEST_X11
// The X window of a layer window, found by its title among the root's children.
Window XWindowTitled(Display *display, const char *title)
{
    Window root = 0, parent = 0, *children = nullptr, found = 0;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char *name = nullptr;
        if (XFetchName(display, children[i], &name) && name && std::string(name) == title) found = children[i];
        if (name) XFree(name);
    }
    if (children) XFree(children);
    return found;
}

// Moved on the display as a window manager moves it, the window is where the display shows it:
// its rectangle, and so the hit-testing of its controls, follow. (No manager runs in this
// pass: the X window covers the whole layer window.)
TEST(X11Display, AWindowMovedOnTheDisplayIsFollowed)
{
    REQUIRE_DISPLAY();
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    SetWindowTextA(window, "x11 moved window");
    UpdateWindow(window);
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window xid = XWindowTitled(display, "x11 moved window");
    ASSERT_NE(xid, 0UL);
    XMoveWindow(display, xid, 200, 150);
    XSync(display, False);
    RECT r{};
    for (int tries = 0; tries < 100; ++tries) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&m);
        GetWindowRect(window, &r);
        if (r.left == 200) break;
        usleep(10000);
    }
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    EXPECT_EQ(r.right - r.left, 640) << "a move keeps the size";
    XCloseDisplay(display);
    DestroyWindow(window);
}
#endif
