// Test windows for the GUI tests: a class whose procedure records every message it receives.
#pragma once

#include "platform/testdesk.h"
#include "platform/winapi.h"

#include <string>
#include <vector>

namespace guitest {

struct Received {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Messages received by windows of the class "GuiTestRecorder", in order.
std::vector<Received> &Log();
// Only the messages of one kind, in order.
std::vector<Received> Only(UINT message);

// Registers the recorder class once; "GuiTestRecorder" with 8 extra bytes and a white background.
void RegisterRecorder();
// A visible top-level window with caption and menu-less frame, at x, y of size w x h.
HWND MakeTopLevel(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                  HWND owner = nullptr);
HWND MakeChild(HWND parent, int id, int x, int y, int w, int h);
// The screen's device context, held for the whole process: a device-dependent bitmap takes the
// format of the device it is made for.
HDC ScreenDc();

}  // namespace guitest
