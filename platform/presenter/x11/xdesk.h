// Private to the X11 presenter: the connection, the X windows that show the layer's windows,
// and the drawing and input helpers its files share.
//
// Every top-level layer window that is visible has one X window, on which GDI draws the
// window and its controls as the layer paints them. Xlib errors never end the program: they
// are recorded, and calls that can fail read them after a round trip.
#pragma once

#include "platform/winapi.h"

#include "platform/gdi/font.h"

#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>

namespace user {
struct Window;
}

namespace layer::x11 {

struct Connection {
    Display *display = nullptr;
    int screen = 0;
    ::Window root = 0;
    Visual *visual = nullptr;
    int depth = 0;
    GC gc = nullptr;
    XftFont *fonts[2] = {nullptr, nullptr};  // gdi::FontPick::Dialog, gdi::FontPick::Caption
    Pixmap checker = 0;                      // the 2 x 2 stipple of checker fills
    Atom wmProtocols = 0;
    Atom wmDeleteWindow = 0;
    bool managed = false;  // a window manager runs and draws the captions
};
Connection &X();

// Waits for the server to carry out everything sent so far; returns the first Xlib error
// code since the previous call (0 for none).
int SyncAndTakeError();

// A top-level layer window on the display. Where no window manager manages the windows the
// X window covers the whole layer window, whose caption and frame the layer draws itself;
// under a window manager it covers what lies inside the frame and caption, which the manager
// draws.
struct Shown {
    HWND hwnd = nullptr;
    ::Window xid = 0;
    POINT origin{};  // the layer's screen position of the X window's (0, 0)
    RECT area{};     // where the X window was last put or found, in the same coordinates
    std::string title;
    XftDraw *text = nullptr;  // where Xft draws text on it
};
// The X window of a visible top-level layer window, made and mapped on first use; null when
// the window is gone or hidden.
Shown *ShownFor(HWND hwnd);
// The shown window an X window belongs to; null for none.
Shown *ShownByX(::Window xid);
// Makes, retitles, moves and removes X windows to match the layer's visible top-level windows,
// and sends everything on its way to the server.
void SyncWindows();
// The X window was found at area (a window manager moved or sized it): the layer's window
// follows, so that its hit-testing, its dropped lists and its painting go where it is.
void Followed(Shown &shown, const RECT &area);
// Tells a window manager, before the window is mapped, what kind of window it is.
void TellWindowManager(const user::Window &w, ::Window xid, const RECT &area);

// Drawing helpers on the shared GC and with Xft; colours are 0x00RRGGBB.
void FillBox(::Window w, int x, int y, int cx, int cy, uint32_t rgb);
XftFont *FontFor(gdi::FontPick pick);
void PutText(Shown &s, int x, int baseline, std::string_view text, gdi::FontPick pick, uint32_t rgb,
             const XRectangle &clip);
int TextWidth(std::string_view text, gdi::FontPick pick);
int LineHeight(gdi::FontPick pick);
int Ascent(gdi::FontPick pick);
constexpr uint32_t kFace = 0xC0C0C0;  // the face of dialogs and buttons, COLOR_BTNFACE

// One event from the display, for any window.
void HandleEvent(XEvent &event);

}  // namespace layer::x11
