// The control classes: found by name without regard to case; a static keeps its text.
#include "controls_fixture.h"

namespace {

using controls_test::ControlsTest;
using ControlClassesTest = ControlsTest;

TEST_F(ControlClassesTest, ClassNamesMatchWithoutRegardToCase) {
    for (const char *name : {"button", "Static", "listbox", "ComboBox", "MSCTLS_PROGRESS32"}) {
        HWND control = Child(name, 0, 1);
        EXPECT_NE(control, nullptr) << name;
        DestroyWindow(control);
    }
}

TEST_F(ControlClassesTest, StaticKeepsItsText) {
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

}  // namespace
