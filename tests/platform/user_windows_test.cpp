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
    ASSERT_GE(guitest::Log().size(), 2u);
    EXPECT_EQ(guitest::Log()[0].message, static_cast<UINT>(WM_NCCREATE));
    EXPECT_EQ(guitest::Log()[1].message, static_cast<UINT>(WM_CREATE));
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
    HWND w = guitest::MakeTopLevel(0, 0, 1024, 768, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZE);
    RECT client, frame;
    GetClientRect(w, &client);
    GetWindowRect(w, &frame);
    // A caption comes with a dialog frame (WS_CAPTION holds WS_DLGFRAME).
    int b = GetSystemMetrics(SM_CXFIXEDFRAME);
    EXPECT_EQ(client.right, 1024 - 2 * b);
    EXPECT_EQ(client.bottom, 768 - 2 * GetSystemMetrics(SM_CYFIXEDFRAME) - GetSystemMetrics(SM_CYCAPTION));
    EXPECT_EQ(frame.right, 1024);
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
    HWND below = guitest::MakeTopLevel(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
    HWND above = guitest::MakeTopLevel(50, 60, 20, 20, WS_POPUP | WS_VISIBLE);
    testdesk::DispatchPending();
    ShowWindow(above, SW_HIDE);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.hwnd, below);
    PAINTSTRUCT ps;
    BeginPaint(below, &ps);
    EXPECT_EQ(ps.rcPaint.left, 50);
    EXPECT_EQ(ps.rcPaint.top, 60);
    EXPECT_EQ(ps.rcPaint.right, 70);
    EndPaint(below, &ps);
}

}  // namespace
