// The test desktop acting as the user: reset, clicks, menu choices, list contents.
#include "tests/platform/guitestwindows.h"

#include "platform/layer.h"

#include <gtest/gtest.h>

namespace {

// The commands of the panel's buttons and size box: its list box says when it gains and loses
// the focus too.
std::vector<WPARAM> commands;
INT_PTR CALLBACK PanelProc(HWND, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg == WM_COMMAND && LOWORD(wParam) != 700) commands.push_back(wParam);
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

TEST(TestDesk, ResetLeavesNoWindowNoMessageAndABlackScreen)
{
    testdesk::Reset();
    long before = layer::LiveCount(layer::Kind::Window);
    HWND main = guitest::MakeTopLevel(0, 0, 100, 100);
    CreateDialogParamA(nullptr, "DIALOG_8", main, PanelProc, 0);
    PostMessageA(main, WM_USER, 0, 0);
    testdesk::PressKey(VK_ESCAPE);
    HDC screen = GetDC(nullptr);
    Rectangle(screen, 0, 0, 10, 10);
    ReleaseDC(nullptr, screen);
    testdesk::Reset();
    EXPECT_TRUE(testdesk::TopLevelWindows().empty());
    EXPECT_EQ(layer::LiveCount(layer::Kind::Window), before);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    EXPECT_EQ(testdesk::ScreenPixel(0, 0), 0u);
}

TEST(TestDesk, ClicksFlipAutoCheckBoxesAndNotifyTheDialog)
{
    testdesk::Reset();
    commands.clear();
    HWND dlg = CreateDialogParamA(nullptr, "DIALOG_8", guitest::MakeTopLevel(0, 0, 100, 100), PanelProc, 0);
    EXPECT_FALSE(testdesk::IsChecked(dlg, 1800));
    testdesk::Click(dlg, 1800);
    EXPECT_TRUE(testdesk::IsChecked(dlg, 1800));
    testdesk::Click(dlg, 936);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(LOWORD(commands[0]), 1800);
    EXPECT_EQ(HIWORD(commands[1]), BN_CLICKED);
    EXPECT_EQ(LOWORD(commands[1]), 936);
}

TEST(TestDesk, ReadsListsAndPicksComboItems)
{
    testdesk::Reset();
    commands.clear();
    HWND dlg = CreateDialogParamA(nullptr, "DIALOG_8", guitest::MakeTopLevel(0, 0, 100, 100), PanelProc, 0);
    SendDlgItemMessageA(dlg, 700, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendDlgItemMessageA(dlg, 700, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    EXPECT_EQ(testdesk::ListItems(dlg, 700), (std::vector<std::string>{"one", "two"}));
    SendDlgItemMessageA(dlg, 1700, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("   0.5"));
    SendDlgItemMessageA(dlg, 1700, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("   1.0"));
    testdesk::PickComboItem(dlg, 1700, 1);
    EXPECT_EQ(testdesk::SelectedIndex(dlg, 1700), 1);
    EXPECT_EQ(testdesk::ListItems(dlg, 1700).size(), 2u);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0], static_cast<WPARAM>(MAKEWPARAM(1700, CBN_SELCHANGE)));
}

TEST(TestDesk, ChooseMenuPostsTheCommandAsAMenuDoes)
{
    testdesk::Reset();
    HWND main = guitest::MakeTopLevel(0, 0, 100, 100);
    testdesk::DispatchPending();
    guitest::Log().clear();
    testdesk::ChooseMenu(main, 12);
    EXPECT_TRUE(guitest::Only(WM_COMMAND).empty());  // posted, not sent
    testdesk::DispatchPending();
    ASSERT_EQ(guitest::Only(WM_COMMAND).size(), 1u);
    EXPECT_EQ(guitest::Only(WM_COMMAND)[0].wParam, 12u);
    EXPECT_EQ(guitest::Only(WM_COMMAND)[0].lParam, 0);
}

}  // namespace
