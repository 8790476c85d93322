// The control classes: found by name without regard to case; a static keeps its text; an icon
// static shows its whole icon.
#include "tests/platform/controls_fixture.h"
#include "platform/testdesk.h"
#ifndef _WIN32
#include "platform/user/controls/controls.h"
#endif

namespace {

using controls_test::ControlsTest;
using ControlClassesTest = ControlsTest;

TEST_F(ControlClassesTest, ClassNamesMatchWithoutRegardToCase)
{
    for (const char *name : {"button", "Static", "listbox", "ComboBox", "MSCTLS_PROGRESS32"}) {
        HWND control = Child(name, 0, 1);
        EXPECT_NE(control, nullptr) << name;
        DestroyWindow(control);
    }
}

TEST_F(ControlClassesTest, StaticKeepsItsText)
{
    for (DWORD style : {SS_LEFT, SS_CENTER}) {
        HWND label = Child("STATIC", style, -1, "Press ESC to terminate program");
        char text[64] = "";
        EXPECT_EQ(GetWindowTextA(label, text, sizeof text), 30);
        EXPECT_STREQ(text, "Press ESC to terminate program");
        SetWindowTextA(label, "Results >");
        GetWindowTextA(label, text, sizeof text);
        EXPECT_STREQ(text, "Results >");
    }
}

// As on Windows, an icon static takes its icon's size, whatever size it was made with: the
// About box's, 10 x 10 dialog units, shows the whole icon and not its upper left corner.
TEST_F(ControlClassesTest, IconStaticTakesTheSizeOfItsIcon)
{
    ShowWindow(parent, SW_SHOW);
    testdesk::DispatchPending();
    POINT at{10, 10};
    ClientToScreen(parent, &at);
    const unsigned before = testdesk::ScreenPixel(at.x + 26, at.y + 26);
    HWND icon = CreateWindowExA(0, "STATIC", "GenericIcon", WS_CHILD | WS_VISIBLE | SS_ICON, 10, 10, 20, 20, parent,
                                nullptr, GetModuleHandleA(nullptr), nullptr);  // the module that holds the icon
    ASSERT_NE(icon, nullptr);
    testdesk::DispatchPending();
    RECT r = testdesk::ScreenRect(icon);
    EXPECT_EQ(r.left, at.x);
    EXPECT_EQ(r.top, at.y);
    EXPECT_EQ(r.right - r.left, GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(r.bottom - r.top, GetSystemMetrics(SM_CYICON));
    EXPECT_NE(testdesk::ScreenPixel(at.x + 26, at.y + 26), before) << "the icon's lower right part is drawn";
}

}  // namespace

#ifndef _WIN32  // the layer's own window procedures, called directly
// Each control's state lives with its own window: a procedure called for a window of another
// class finds none of it and leaves that window as it was.
TEST_F(ControlClassesTest, StateBelongsToTheControlsOwnWindow)
{
    HWND list = Child("LISTBOX", 0, 1);
    SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    HWND box = Child("BUTTON", BS_AUTOCHECKBOX, 2);
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);

    EXPECT_EQ(layer::controls::ButtonProc(list, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    layer::controls::ButtonProc(list, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(layer::controls::ListBoxProc(box, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(layer::controls::ProgressBarProc(box, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(layer::ListItemTexts(box), std::vector<std::string>{});

    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(layer::ListItemTexts(list), std::vector<std::string>{"one"});
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
}
#endif
