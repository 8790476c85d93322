// The display's events become the layer's input: exposures invalidate what they uncovered,
// the pointer and the keys become messages for the layer's windows (which alone know what
// lies where), the close box becomes SC_CLOSE, a window manager's moves and focus reach the
// layer's windows.
#include "platform/presenter/x11/x11.h"
#include "platform/presenter/x11/xdesk.h"

#include "platform/layer.h"
#include "platform/user/user.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>

namespace layer::x11 {
namespace {

POINT OnScreen(const Shown &shown, int x, int y) { return POINT{shown.origin.x + x, shown.origin.y + y}; }

// The virtual-key code of a key; 0 for one the layer has no use for.
int VirtualKey(KeySym key)
{
    static const struct {
        KeySym sym;
        int vk;
    } kKeys[] = {
        {XK_Return, VK_RETURN},    {XK_KP_Enter, VK_RETURN}, {XK_Escape, VK_ESCAPE},  {XK_Tab, VK_TAB},
        {XK_ISO_Left_Tab, VK_TAB}, {XK_space, VK_SPACE},     {XK_BackSpace, VK_BACK}, {XK_Up, VK_UP},
        {XK_Down, VK_DOWN},        {XK_Left, VK_LEFT},       {XK_Right, VK_RIGHT},    {XK_Prior, VK_PRIOR},
        {XK_Next, VK_NEXT},        {XK_Home, VK_HOME},       {XK_End, VK_END},        {XK_F4, VK_F4},
        {XK_F10, VK_F10},          {XK_Shift_L, VK_SHIFT},   {XK_Shift_R, VK_SHIFT},  {XK_Alt_L, VK_MENU},
        {XK_Alt_R, VK_MENU},       {XK_Meta_L, VK_MENU},
    };
    for (const auto &k : kKeys)
        if (k.sym == key) return k.vk;
    if (key >= XK_a && key <= XK_z) return static_cast<int>('A' + (key - XK_a));
    if (key >= XK_0 && key <= XK_9) return static_cast<int>('0' + (key - XK_0));
    return 0;
}

void Key(const Shown &shown, XKeyEvent &event, bool down)
{
    int vk = VirtualKey(XLookupKeysym(&event, 0));
    char typed[4] = {0, 0, 0, 0};
    int length = XLookupString(&event, typed, sizeof typed, nullptr, nullptr);
    if (vk == 0 && length == 1) vk = static_cast<unsigned char>(typed[0]) < 0x20 ? 0 : 0xBA;  // a punctuation key
    if (vk == 0) return;
    KeyChanged(shown.hwnd, vk, length == 1 ? typed[0] : 0, down);
}

void Button(const Shown &shown, const XButtonEvent &event, bool down)
{
    POINT at = OnScreen(shown, event.x, event.y);
    if (event.button == Button1)
        PointerButton(shown.hwnd, at, down);
    else if (down && (event.button == Button4 || event.button == Button5))
        WheelTurned(shown.hwnd, at, event.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA);
}

// Where a window manager put the X window: only the last of the moves queued matters, and
// under a manager that puts it into a frame of its own the event's place is the frame's, so
// the place on the screen is asked for.
void Configured(Shown &shown, XEvent &event)
{
    XEvent later;
    while (XCheckTypedWindowEvent(X().display, event.xany.window, ConfigureNotify, &later))
        event = later;
    const XConfigureEvent &e = event.xconfigure;
    int x = 0, y = 0;
    ::Window child = 0;
    if (!XTranslateCoordinates(X().display, e.window, X().root, 0, 0, &x, &y, &child)) return;
    Followed(shown, RECT{x, y, x + e.width, y + e.height});
}

bool taking = false;

}  // namespace

void HandleEvent(XEvent &event)
{
    Shown *shown = ShownByX(event.xany.window);
    if (!shown) return;
    switch (event.type) {
    case Expose: {
        const XExposeEvent &e = event.xexpose;
        POINT at = OnScreen(*shown, e.x, e.y);
        user::ExposeWindowArea(shown->hwnd, RECT{at.x, at.y, at.x + e.width, at.y + e.height});
        break;
    }
    case ButtonPress:
    case ButtonRelease: Button(*shown, event.xbutton, event.type == ButtonPress); break;
    case MotionNotify: {
        // Only where the pointer is now matters: the moves queued behind this one go first.
        XEvent later;
        while (XCheckTypedWindowEvent(X().display, event.xany.window, MotionNotify, &later))
            event = later;
        PointerMoved(shown->hwnd, OnScreen(*shown, event.xmotion.x, event.xmotion.y));
        break;
    }
    case KeyPress:
    case KeyRelease: Key(*shown, event.xkey, event.type == KeyPress); break;
    case ConfigureNotify: Configured(*shown, event); break;
    case UnmapNotify:
        // The layer takes a window off the display by destroying its X window: an unmap is a
        // window manager's iconifying (of a window, or of the group an owned window belongs
        // to). A window with no minimise box cannot be minimised on Windows, and a dialog
        // iconified under some managers takes the whole program off the screen with nothing to
        // bring it back: it is mapped again, which returns it to the screen.
        if (user::Window *w = user::Find(shown->hwnd); w && !(w->style & WS_MINIMIZEBOX))
            XMapWindow(X().display, shown->xid);
        break;
    case FocusIn:
        // A window manager gave the window the keyboard (a click on the frame it draws, or a
        // window of its own that closed): the window is the active one, as a click makes it.
        if (event.xfocus.mode == NotifyNormal && event.xfocus.detail != NotifyPointer) WindowActivated(shown->hwnd);
        break;
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == X().wmDeleteWindow)
            PostMessageA(shown->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default: break;
    }
}

bool TakeInput(int timeoutMs)
{
    if (taking) return true;  // a message sent while events are handled does not handle more
    taking = true;
    Display *d = X().display;
    SyncWindows();
    if (timeoutMs > 0 && !XPending(d)) {
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, timeoutMs);
    }
    while (XPending(d)) {
        XEvent event;
        XNextEvent(d, &event);
        HandleEvent(event);
    }
    SyncWindows();
    taking = false;
    return true;
}

}  // namespace layer::x11
