// Buttons: push buttons notify their parent, automatic check boxes flip before they notify.
#include "tests/platform/controls_fixture.h"

namespace {

using controls_test::commands;
using controls_test::ControlsTest;

using ButtonTest = ControlsTest;

TEST_F(ButtonTest, PushButtonsNotifyClickedWithTheirIdAndHandle)
{
    for (DWORD style : {BS_PUSHBUTTON, BS_DEFPUSHBUTTON}) {
        commands.clear();
        HWND button = Child("BUTTON", style | WS_TABSTOP, 936, "RunTests");
        SendMessageA(button, BM_CLICK, 0, 0);
        ASSERT_EQ(commands.size(), 1u) << style;
        EXPECT_EQ(commands[0].id, 936);
        EXPECT_EQ(commands[0].code, BN_CLICKED);
        EXPECT_EQ(commands[0].control, button);
        EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

TEST_F(ButtonTest, AutoCheckBoxFlipsBeforeTheParentHears)
{
    controls_test::probeMessage = BM_GETCHECK;
    HWND box = Child("BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, 1800);
    EXPECT_EQ(IsDlgButtonChecked(parent, 1800), BST_UNCHECKED);

    SendMessageA(box, BM_CLICK, 0, 0);
    SendMessageA(box, BM_CLICK, 0, 0);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].code, BN_CLICKED);
    EXPECT_EQ(commands[0].probe, BST_CHECKED);
    EXPECT_EQ(commands[1].probe, BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 1800), BST_UNCHECKED);

    CheckDlgButton(parent, 1800, BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(parent, 1800), BST_CHECKED);
    EXPECT_EQ(commands.size(), 2u) << "setting the state is no click";
}

TEST_F(ButtonTest, PlainCheckBoxNotifiesButLeavesTheStateToItsOwner)
{
    controls_test::probeMessage = BM_GETCHECK;
    HWND box = Child("BUTTON", BS_CHECKBOX, 5);
    SendMessageA(box, BM_CLICK, 0, 0);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].probe, BST_UNCHECKED);

    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(ButtonTest, PushButtonKeepsNoCheckState)
{
    HWND button = Child("BUTTON", BS_PUSHBUTTON, 7, "OK");
    SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The control panel re-creates itself from inside the click's notification.
TEST_F(ButtonTest, ParentMayDestroyTheButtonWhileHandlingTheClick)
{
    controls_test::destroyOnCommand = true;
    for (DWORD style : {BS_PUSHBUTTON, BS_AUTOCHECKBOX}) {
        HWND button = Child("BUTTON", style, 934);
        SendMessageA(button, BM_CLICK, 0, 0);
        EXPECT_FALSE(IsWindow(button)) << style;
    }
    EXPECT_EQ(commands.size(), 2u);

    // The destroyed box was checked; a new one (which may get the same handle) starts clear.
    HWND fresh = Child("BUTTON", BS_AUTOCHECKBOX, 1800);
    EXPECT_EQ(SendMessageA(fresh, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

}  // namespace
