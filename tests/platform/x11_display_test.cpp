// The layer on a real X display: screen settings from the X screen, drawing on a window that
// a pixel read sees only once the server has carried it out (skipped without DISPLAY), and
// the open-file dialog's listing and answers (no display needed).
#include "platform/gdi/gdi.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#ifdef PELORIX_TEST_X11
#include "presenter/x11/openfilestate.h"

#include <X11/Xlib.h>
#include <unistd.h>
#ifdef PELORIX_TEST_XRANDR
#include <X11/extensions/Xrandr.h>
#endif

#include <climits>
#include <cstdio>
#include <string>
#endif

namespace {

bool HaveDisplay() {
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

#define REQUIRE_DISPLAY() \
    if (!HaveDisplay()) GTEST_SKIP() << "no DISPLAY: the X11 presenter is not in use"

HWND MakeWindow() {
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
    Dib(int width, int height, COLORREF colour) {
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

TEST(X11Display, ScreenSettingsComeFromTheXScreen) {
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
TEST(X11Display, PixelReadSeesEachDrawingPath) {
    REQUIRE_DISPLAY();
    HWND window = MakeWindow();
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    const COLORREF colours[] = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200), RGB(250, 250, 0)};
    for (COLORREF colour : colours) {
        SCOPED_TRACE(colour);
        // The slow form: rows of a DIB converted and put on the window.
        Dib full(600, 440, colour);
        ASSERT_EQ(StretchDIBits(dc, 0, 0, 600, 440, 0, 0, 600, 440, full.bits.data(), full.info(), DIB_RGB_COLORS,
                                SRCCOPY),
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
TEST(X11Display, BitBltTakesTheSourceOffset) {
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

#ifdef PELORIX_TEST_X11
namespace {

using layer::x11::OpenFileState;

std::vector<std::string> Names(const OpenFileState &state) {
    std::vector<std::string> names;
    for (const layer::x11::FolderEntry &e : state.entries) names.push_back(e.folder ? "[" + e.name + "]" : e.name);
    return names;
}

std::string CurrentFolder() {
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : "";
}

// A folder with sub-folders, logs and other files, as the dialog finds them on disk.
class X11OpenFileDialog : public ::testing::Test {
protected:
    std::string top;
    void SetUp() override {
        char name[] = "/tmp/x11-openfile-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        char real[PATH_MAX];
        ASSERT_NE(realpath(name, real), nullptr);
        top = real;
        for (const char *folder : {"beta", "Alpha", "Alpha/inner"}) mkdir((top + "/" + folder).c_str(), 0755);
        for (const char *file : {"ROROdod.txt", "b.TXT", "notes.log", ".hidden.txt", "Alpha/old.txt"})
            std::fclose(std::fopen((top + "/" + file).c_str(), "w"));
        ASSERT_EQ(symlink("/nonexistent-target", (top + "/gone.txt").c_str()), 0);
    }
    void TearDown() override {
        std::string command = "rm -rf '" + top + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
};

TEST(X11OpenFileFilter, TakesThePatternsOfTheChosenPair) {
    struct Case {
        const char *filter;
        unsigned long index;
        std::vector<std::string> patterns;
    };
    const Case cases[] = {
        {"File (*.txt)\0*.txt\0", 1, {"*.txt"}},
        {"Text\0*.txt\0Logs\0*.log; *.old\0", 2, {"*.log", "*.old"}},
        {"Text\0*.txt\0Logs\0*.log\0", 0, {"*.txt"}},  // 0 names the custom filter, which there is none of
        {"Text\0*.txt\0Logs\0*.log\0", 9, {"*.txt"}},
        {"All\0*.*\0", 1, {"*"}},
        {nullptr, 1, {"*"}},
        {"", 1, {"*"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(layer::x11::FilterPatterns(c.filter, c.index), c.patterns);
    }
}

TEST_F(X11OpenFileDialog, ListsParentThenFoldersThenMatchingFiles) {
    OpenFileState state = layer::x11::StartOpenFile(top, "ROROdod.txt", {"*.txt"});
    EXPECT_EQ(state.folder, top);
    EXPECT_EQ(state.name, "ROROdod.txt");
    // Case is ignored in matching and order; hidden names and a dangling link are left out.
    EXPECT_EQ(Names(state), (std::vector<std::string>{"[..]", "[Alpha]", "[beta]", "b.TXT", "ROROdod.txt"}));
    EXPECT_EQ(Names(layer::x11::StartOpenFile("/", "", {"*"}))[0].rfind("[..]", 0), std::string::npos)
        << "the root has no parent to list";
}

// Clicks move through folders and fill the name field, and OK gives the full path, while the
// current directory stays where it was (a cancel then has nothing to put back).
TEST_F(X11OpenFileDialog, ClicksBrowseAndOkGivesTheFullPath) {
    const std::string before = CurrentFolder();
    OpenFileState state = layer::x11::StartOpenFile(top, "ROROdod.txt", {"*.txt"});
    layer::x11::PickEntry(state, 1);  // [Alpha]
    EXPECT_EQ(state.folder, top + "/Alpha");
    EXPECT_EQ(Names(state), (std::vector<std::string>{"[..]", "[inner]", "old.txt"}));
    EXPECT_EQ(state.name, "ROROdod.txt") << "entering a folder keeps the name typed";
    layer::x11::PickEntry(state, 2);  // old.txt
    EXPECT_EQ(state.name, "old.txt");
    std::string path;
    ASSERT_TRUE(layer::x11::Accept(state, &path));
    EXPECT_EQ(path, top + "/Alpha/old.txt");
    layer::x11::PickEntry(state, 0);  // [..]
    EXPECT_EQ(state.folder, top);
    layer::x11::PickEntry(state, 99);  // below the list: nothing
    EXPECT_EQ(state.folder, top);
    EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(X11OpenFileDialog, TypingEditsTheNameAndOkHandlesWhatItNames) {
    OpenFileState state = layer::x11::StartOpenFile(top, "ROROdod.txt", {"*.txt"});
    for (int i = 0; i < 11; ++i) layer::x11::EraseCharacter(state);
    layer::x11::EraseCharacter(state);  // nothing left to erase
    std::string path = "unchanged";
    EXPECT_FALSE(layer::x11::Accept(state, &path)) << "an empty name chooses nothing";
    EXPECT_EQ(path, "unchanged");
    for (char c : std::string("Alp\tha\x7f")) layer::x11::TypeCharacter(state, c);  // control keys type nothing
    EXPECT_EQ(state.name, "Alpha");
    EXPECT_FALSE(layer::x11::Accept(state, &path)) << "a folder's name enters it";
    EXPECT_EQ(state.folder, top + "/Alpha");
    EXPECT_EQ(state.name, "");
    for (char c : std::string("new.txt")) layer::x11::TypeCharacter(state, c);
    ASSERT_TRUE(layer::x11::Accept(state, &path)) << "a file that does not exist yet may be named";
    EXPECT_EQ(path, top + "/Alpha/new.txt");
    state.name = "/etc/hostname";
    ASSERT_TRUE(layer::x11::Accept(state, &path));
    EXPECT_EQ(path, "/etc/hostname");
}

TEST_F(X11OpenFileDialog, ANameWithAFolderPartStartsThere) {
    OpenFileState state = layer::x11::StartOpenFile(top, "Alpha/old.txt", {"*.txt"});
    EXPECT_EQ(state.folder, top + "/Alpha");
    EXPECT_EQ(state.name, "old.txt");
}

}  // namespace
#endif
