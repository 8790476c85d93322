// The message queue: order, peeking without removal, filters, WM_PAINT and WM_QUIT.
#include "tests/platform/guitestwindows.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageQueue, DeliversPostedMessagesInOrderAndPeeksWithoutRemoving)
{
    testdesk::Reset();
    HWND w = guitest::MakeTopLevel(0, 0, 50, 50, WS_POPUP);  // not visible: no WM_PAINT in the way
    PostMessageA(w, WM_USER + 1, 1, 0);
    PostMessageA(nullptr, WM_USER + 2, 2, 0);  // a thread message
    PostMessageA(w, WM_USER + 3, 3, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 1));  // still there
    // A filter skips what it does not admit and leaves it queued.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    ASSERT_TRUE(PeekMessageA(&m, w, 0, 0, PM_REMOVE));  // a window filter skips thread messages
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageQueue, PaintsInvalidWindowsOnlyWhenNothingElseIsQueued)
{
    testdesk::Reset();
    guitest::Log().clear();
    HWND w = guitest::MakeTopLevel(0, 0, 50, 50);
    PostMessageA(w, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));  // the visible, invalid window waits
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    EXPECT_EQ(m.hwnd, w);
    DispatchMessageA(&m);  // DefWindowProcA paints, which validates
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(guitest::Only(WM_ERASEBKGND).size(), 1u);

    RECT part{5, 5, 10, 10};
    InvalidateRect(w, &part, FALSE);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
    PAINTSTRUCT ps;
    BeginPaint(w, &ps);
    EXPECT_EQ(ps.rcPaint.left, 5);
    EXPECT_EQ(ps.rcPaint.bottom, 10);
    EXPECT_FALSE(ps.fErase);
    EndPaint(w, &ps);
    EXPECT_EQ(guitest::Only(WM_ERASEBKGND).size(), 1u);  // not asked to erase
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));

    InvalidateRect(w, nullptr, TRUE);
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(MessageQueue, BeginPaintWithNothingInvalidDrawsNothing)
{
    testdesk::Reset();
    HWND w = guitest::MakeTopLevel(0, 0, 50, 50);
    UpdateWindow(w);  // paints at once and validates
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(w, &ps);
    Rectangle(dc, 0, 0, 40, 40);
    EndPaint(w, &ps);
    POINT o{0, 0};
    ClientToScreen(w, &o);
    EXPECT_EQ(testdesk::ScreenPixel(o.x + 10, o.y + 10), 0xFFFFFFu);  // the erased background, no frame drawn
    EXPECT_EQ(testdesk::ScreenPixel(o.x, o.y), 0xFFFFFFu);
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndEndsGetMessage)
{
    testdesk::Reset();
    PostQuitMessage(7);
    PostMessageA(nullptr, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST(MessageQueue, SendCallsTheProcedureAndPostToADeadWindowFails)
{
    testdesk::Reset();
    HWND w = guitest::MakeTopLevel(0, 0, 50, 50, WS_POPUP);
    guitest::Log().clear();
    SendMessageA(w, WM_USER + 5, 9, 0);
    ASSERT_EQ(guitest::Log().size(), 1u);
    EXPECT_EQ(guitest::Log()[0].wParam, 9u);
    DestroyWindow(w);
    EXPECT_FALSE(PostMessageA(w, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(SendMessageA(w, WM_USER, 0, 0), 0);
}

}  // namespace
