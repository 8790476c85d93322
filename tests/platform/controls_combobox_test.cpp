// Drop-down combo boxes: items, selection by the program (silent) and by the user (notified).
#include "tests/platform/controls_fixture.h"

#include <cstring>
#include <vector>

namespace {

using controls_test::commands;
using controls_test::ControlsTest;
using ComboBoxTest = ControlsTest;

constexpr DWORD kSizeBoxStyle = CBS_DROPDOWNLIST | WS_VSCROLL | WS_HSCROLL;

// Three of the control panel's size items.
HWND Filled(HWND combo)
{
    for (const char *item : {"     1.0", "     2.0", "   512.0"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return combo;
}

TEST_F(ComboBoxTest, ItemsAppendInOrderAndBadIndicesFail)
{
    HWND combo = Child("COMBOBOX", kSizeBoxStyle, 1700);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("b")), 0);
    EXPECT_EQ(SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("a")), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);

    char buffer[16] = "untouched";
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, 1, 0), 1);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_STREQ(buffer, "a");
    std::strcpy(buffer, "untouched");
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_STREQ(buffer, "untouched");

    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR);
}

TEST_F(ComboBoxTest, SetCurSelSelectsWithoutTellingTheParent)
{
    HWND combo = Filled(Child("COMBOBOX", kSizeBoxStyle, 1700));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "none selected at first";
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 2, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, 3, 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2) << "a bad index keeps the selection";
    EXPECT_EQ(SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "-1 clears it";
    EXPECT_TRUE(commands.empty());
}

TEST_F(ComboBoxTest, TellsItsParentOfTheFocus)
{
    ShowWindow(parent, SW_SHOW);
    HWND combo = Filled(Child("COMBOBOX", kSizeBoxStyle, 1700));
    HWND other = Child("BUTTON", BS_PUSHBUTTON, 1);
    SetFocus(combo);
    SetFocus(other);
    std::vector<int> codes;
    for (const controls_test::Command &c : commands)
        if (c.id == 1700) codes.push_back(c.code);
    // Choosing another control ends the selection without a pick (CBN_SELENDCANCEL).
    EXPECT_EQ(codes, (std::vector<int>{CBN_SETFOCUS, CBN_SELENDCANCEL, CBN_KILLFOCUS}));
}

// A user's pick goes through our layer's own entry point (a display's pointer in the list):
// layer_tests.exe (under Wine) leaves these cases out.
#ifndef _WIN32
TEST_F(ComboBoxTest, UserPickSelectsThenNotifiesSelChange)
{
    controls_test::probeMessage = CB_GETCURSEL;
    HWND combo = Filled(Child("COMBOBOX", kSizeBoxStyle, 1700));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SendMessageA(combo, CB_SHOWDROPDOWN, TRUE, 0);  // nothing is picked: the list closes again
    std::vector<int> codes;
    for (const controls_test::Command &c : commands)
        codes.push_back(c.code);
    EXPECT_EQ(codes, (std::vector<int>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
    commands.clear();

    layer::UserPicksComboItem(combo, 2);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].id, 1700);
    EXPECT_EQ(commands[0].code, CBN_SELCHANGE);
    EXPECT_EQ(commands[0].control, combo);
    EXPECT_EQ(commands[0].probe, 2) << "the parent reads the new selection";

    // A drop-down list shows the selected item as its text.
    char text[16] = "";
    EXPECT_EQ(GetWindowTextA(combo, text, sizeof text), 8);
    EXPECT_STREQ(text, "   512.0");
}

TEST_F(ComboBoxTest, PickingAMissingItemDoesNothing)
{
    HWND combo = Filled(Child("COMBOBOX", kSizeBoxStyle, 1700));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    layer::UserPicksComboItem(combo, 3);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 1);
}

#endif
}  // namespace
