// Private to the X11 presenter: the connection, the X windows that show the layer's windows,
// and the drawing and input helpers its files share.
//
// Every top-level layer window that is visible has one X window: the main window's holds its
// menu bar above the client area, a dialog's holds its client area, where the controls are
// drawn from their window state. Xlib errors never end the program: they are recorded, and
// calls that can fail read them after a round trip.
#pragma once

#include "platform/winapi.h"

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace layer::x11 {

struct Connection {
    Display *display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual *visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XFontStruct *font = nullptr;
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
};
Connection &X();

// Waits for the server to carry out everything sent so far; returns the first Xlib error
// code since the previous call (0 for none).
int SyncAndTakeError();

// A top-level layer window on the display.
struct Shown {
    HWND hwnd = nullptr;
    ::Window xid = 0;
    int clientTop = 0;  // the menu bar's height above the client area; 0 without a menu
    bool dialog = false;
    std::string title;
    std::string paintedState;  // what a dialog showed when last drawn; empty: draw again
};
// The X window of a visible top-level layer window, made and mapped on first use; null when
// the window is gone or hidden.
Shown *ShownFor(HWND hwnd);
// The X window holding a layer window: its own, or its top-level window's for a control.
Shown *ShownByX(::Window xid);
// Makes, retitles, moves and removes X windows to match the layer's windows, and redraws
// the dialogs whose contents changed.
void SyncWindows();

// Drawing helpers on the shared GC; colours are 0x00RRGGBB.
void FillBox(::Window w, int x, int y, int cx, int cy, uint32_t rgb);
void FrameBox(::Window w, int x, int y, int cx, int cy, uint32_t rgb);
void RaisedBox(::Window w, int x, int y, int cx, int cy);
void PutText(::Window w, int x, int baseline, const std::string &text, uint32_t rgb);
int TextWidth(const std::string &text);
int LineHeight();
int Ascent();
constexpr uint32_t kFace = 0xD4D0C8;  // the face of dialogs and buttons

// Draws a dialog's controls; returns the state drawn, to compare with the next time.
std::string DialogState(HWND dialog);
void PaintDialog(Shown &shown);
// The range the progress bar last reported (the control keeps it to itself).
struct BarRange {
    int low = 0;
    int high = 100;
};
BarRange &LastBarRange();
void PaintMenuBar(const Shown &shown);
// A click at (x, y) of the menu bar: opens the pop-up under it and runs it until an item is
// chosen (WM_COMMAND posted) or the menu is left.
void MenuBarClick(const Shown &shown, int x);
// The item of a list box drawn at y of its dialog's client area; -1 for none.
int ListBoxItemAt(HWND listBox, int y);
// A click at (x, y) of a dialog's client area.
void DialogClick(const Shown &shown, int x, int y);

// A pop-up list of lines at (x, y) on the screen, held until a click: the line chosen, or -1.
int RunPopupList(int x, int y, int width, const std::vector<std::string> &lines,
                 const std::vector<bool> &selectable);

// One event from the display, for any window.
void HandleEvent(XEvent &event);

// The modal message box.
int RunMessageBox(const char *text, const char *caption, UINT type);

}  // namespace layer::x11
