// How the layer's desktop reaches a person: the screen settings, the mirror of what a user
// would read (status line, progress panel, message boxes), the end of drawing, and input.
//
// One presenter is chosen at the first use of the layer: X11 where a display opens, headless
// otherwise. Each presenter is a small table of functions. The layer draws and works every
// window itself: a display presenter carries out GDI's drawing (gdi/displaydraw.h) and turns
// the display's pointer and keys into the layer's input calls (layer.h); it knows nothing of
// controls, dialogs or menus.
#pragma once

#include "platform/winapi.h"

namespace layer {

struct Presenter {
    const char *name;
    int screenWidth;
    int screenHeight;
    int screenBits;
    int refreshHz;  // 0 when the presenter cannot tell
    // The main window's title changed (the program's status line).
    void (*statusLine)(const char *text);
    // A progress panel shows its one line of text, its bar moved, or it closed.
    void (*panelText)(const char *text);
    void (*panelBar)(int position, int low, int high);
    void (*panelClosed)();
    // A message box opens: mirror it, and return the button taken where nobody can answer it
    // (the headless presenter takes the default button and says which), or 0 for a box that a
    // person answers in the layer's own dialog.
    int (*messageBox)(const char *text, const char *caption, UINT type);
    // All drawing queued so far is done (GetPixel waits on this).
    void (*flush)();
    // Windows were shown, hidden, moved or painted: the display shows them before the call
    // returns (sent on its way, without waiting for the server as flush does).
    void (*showNow)();
    // True when a person can work the windows (a real display); false for headless.
    bool interactive;
    // A line for the person that belongs to no window: the no-display stop, a file dialog
    // that nobody answered.
    void (*notice)(const char *text);
};

// The presenter in use, chosen on first call.
const Presenter &CurrentPresenter();

// Input from a real display: handles what it sent (clicks, keys, exposures), first waiting up
// to timeoutMs when nothing has arrived. False, at once, when no display presenter is in use.
bool TakeDisplayInput(int timeoutMs);

}  // namespace layer
