// A parent window for control tests: it records every WM_COMMAND its children send.
#pragma once

#include "platform/layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace controls_test {

struct Command {
    int id;
    int code;
    HWND control;
    // What probeMessage returned, sent to the control while the parent handled the command:
    // the state the parent saw when it was told.
    LRESULT probe;
};

inline std::vector<Command> commands;
inline UINT probeMessage = WM_NULL;
// When set, the parent destroys the notifying control inside its handler, as a dialog that
// re-creates itself on a click does.
inline bool destroyOnCommand = false;

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        HWND control = reinterpret_cast<HWND>(lParam);
        LRESULT probe = probeMessage == WM_NULL ? 0 : SendMessageA(control, probeMessage, 0, 0);
        commands.push_back({LOWORD(wParam), HIWORD(wParam), control, probe});
        if (destroyOnCommand) DestroyWindow(control);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static bool registered = false;
        if (!registered) {
            WNDCLASSA windowClass{};
            windowClass.lpfnWndProc = RecordingProc;
            windowClass.lpszClassName = "ControlsTestParent";
            ASSERT_NE(RegisterClassA(&windowClass), 0);
            registered = true;
        }
        commands.clear();
        probeMessage = WM_NULL;
        destroyOnCommand = false;
        parent = CreateWindowExA(0, "ControlsTestParent", "controls", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND Child(const char *className, DWORD style, int id, const char *text = "")
    {
        HWND child = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 100, parent,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        EXPECT_NE(child, nullptr) << className;
        return child;
    }

    HWND parent = nullptr;
};

}  // namespace controls_test
