// Classes and windows: creation messages, the frame, extra bytes, text, destruction order.
#include "tests/platform/guitestwindows.h"

#include "platform/layer.h"

#include <gtest/gtest.h>

namespace {

TEST(RegisterClass, MatchesNamesWithoutCaseAndRefusesDuplicates)
{
    guitest::RegisterRecorder();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "guitestrecorder";
    SetLastError(0);
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    testdesk::Reset();
    EXPECT_NE(CreateWindowExA(0, "GUITESTRECORDER", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr),
              nullptr);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
}

// Windows answers a class it cannot find with ERROR_CANNOT_FIND_WND_CLASS ("Cannot find window
// class."); ERROR_CLASS_DOES_NOT_EXIST is what UnregisterClass and GetClassInfo say.
TEST(CreateWindow, WithAnUnknownClassCannotFindTheWindowClass)
{
    testdesk::Reset();
    SetLastError(0);
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

TEST(CreateWindow, SendsNcCreateThenCreateWithTheCreationRecord)
{
    testdesk::Reset();
    guitest::Log().clear();
    static int param;
    guitest::RegisterRecorder();
    HWND w = CreateWindowExA(0, "GuiTestRecorder", "Title", WS_POPUP, 3, 4, 50, 60, nullptr, nullptr, nullptr, &param);
    ASSERT_NE(w, nullptr);
    // The frame is known before WM_CREATE: WM_NCCALCSIZE comes between the two.
    std::vector<UINT> creation;
    for (const guitest::Received &r : guitest::Log())
        if (r.message == WM_NCCREATE || r.message == WM_NCCALCSIZE || r.message == WM_CREATE)
            creation.push_back(r.message);
    EXPECT_EQ(creation, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
    char title[16];
    EXPECT_EQ(GetWindowTextA(w, title, sizeof title), 5);
    EXPECT_STREQ(title, "Title");
    EXPECT_EQ(GetWindowTextA(w, title, 3), 2);  // cut to the buffer
    EXPECT_STREQ(title, "Ti");
    EXPECT_FALSE(IsWindowVisible(w));
}

TEST(CreateWindow, TheMainWindowsStyleGivesCaptionBorderAndMenuBar)
{
    testdesk::Reset();
    // A caption comes with a dialog frame: WS_CAPTION holds WS_DLGFRAME.
    const int frameX = GetSystemMetrics(SM_CXFIXEDFRAME), frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    HWND placed = guitest::MakeTopLevel(10, 20, 300, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    RECT client, frame;
    GetClientRect(placed, &client);
    GetWindowRect(placed, &frame);
    EXPECT_EQ(frame.left, 10);
    EXPECT_EQ(frame.bottom, 220);
    EXPECT_EQ(client.right, 300 - 2 * frameX);
    EXPECT_EQ(client.bottom, 200 - 2 * frameY - caption);
    POINT origin{0, 0};
    ClientToScreen(placed, &origin);
    EXPECT_EQ(origin.x, 10 + frameX);
    EXPECT_EQ(origin.y, 20 + frameY + caption);
    // Maximised, the frame lies beyond the screen's edges and the client area is as wide as the
    // screen, whatever rectangle was given.
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
    HWND w = guitest::MakeTopLevel(0, 0, 200, 100, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZE);
    GetClientRect(w, &client);
    GetWindowRect(w, &frame);
    EXPECT_EQ(client.right, screenW);
    EXPECT_EQ(client.bottom, screenH - caption);
    EXPECT_EQ(frame.left, -frameX);
    EXPECT_EQ(frame.right, screenW + frameX);
    EXPECT_EQ(frame.bottom, screenH + frameY);
    ShowWindow(placed, SW_SHOWMAXIMIZED);  // as start-up shows the main window
    GetWindowRect(placed, &frame);
    EXPECT_EQ(frame.left, -frameX);
    EXPECT_EQ(frame.top, -frameY);
    EXPECT_EQ(frame.right, screenW + frameX);
    // A plain pop-up has no frame at all.
    HWND plain = guitest::MakeTopLevel(0, 0, 100, 80, WS_POPUP);
    GetClientRect(plain, &client);
    EXPECT_EQ(client.right, 100);
    EXPECT_EQ(client.bottom, 80);
}

TEST(WindowLongs, ReadAndWriteExtraBytesStyleAndId)
{
    testdesk::Reset();
    HWND w = guitest::MakeTopLevel(0, 0, 10, 10, WS_POPUP);
    EXPECT_EQ(GetWindowLongA(w, 0), 0);
    EXPECT_EQ(SetWindowLongA(w, 4, 0x12345678), 0);
    EXPECT_EQ(GetWindowLongA(w, 4), 0x12345678);
    EXPECT_EQ(GetWindowLongA(w, 5), 0);  // past the 8 extra bytes
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(w, GWL_STYLE)) & WS_POPUP, static_cast<DWORD>(WS_POPUP));
    HWND child = guitest::MakeChild(w, 42, 1, 1, 5, 5);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetParent(child), w);
    EXPECT_EQ(GetDlgItem(w, 42), child);
}

TEST(DestroyWindow, DestroysOwnedWindowsFirstAndChildrenBetweenDestroyAndNcDestroy)
{
    testdesk::Reset();
    long windowsBefore = layer::LiveCount(layer::Kind::Window);
    HWND owner = guitest::MakeTopLevel(0, 0, 100, 100, WS_POPUP);
    HWND child = guitest::MakeChild(owner, 1, 0, 0, 10, 10);
    HWND owned = guitest::MakeTopLevel(10, 10, 20, 20, WS_POPUP, owner);
    guitest::Log().clear();
    EXPECT_TRUE(DestroyWindow(owner));
    std::vector<std::pair<HWND, UINT>> order;
    for (const guitest::Received &r : guitest::Log())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) order.push_back({r.hwnd, r.message});
    std::vector<std::pair<HWND, UINT>> expected{{owned, WM_DESTROY}, {owned, WM_NCDESTROY}, {owner, WM_DESTROY},
                                                {child, WM_DESTROY}, {child, WM_NCDESTROY}, {owner, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_FALSE(DestroyWindow(owner));
    EXPECT_EQ(layer::LiveCount(layer::Kind::Window), windowsBefore);
}

TEST(DefWindowProc, CloseBoxDestroysAPlainWindow)
{
    testdesk::Reset();
    HWND w = guitest::MakeTopLevel(0, 0, 100, 100);
    testdesk::CloseBox(w);
    EXPECT_FALSE(IsWindow(w));
}

TEST(Painting, HidingAWindowInvalidatesWhatItCovered)
{
    testdesk::Reset();
    guitest::MakeTopLevel(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);  // white, as its class paints it
    HWND above = guitest::MakeTopLevel(50, 60, 20, 20, WS_POPUP | WS_VISIBLE);
    testdesk::DispatchPending();
    HDC dc = GetDC(above);
    RECT all{0, 0, 20, 20};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(above, dc);
    ASSERT_EQ(testdesk::ScreenPixel(55, 65), 0u);
    ShowWindow(above, SW_HIDE);
    testdesk::DispatchPending();
    EXPECT_EQ(testdesk::ScreenPixel(55, 65), 0xFFFFFFu) << "the window below shows where the hidden one was";
    EXPECT_EQ(testdesk::ScreenPixel(69, 79), 0xFFFFFFu);
}

}  // namespace
