// The X windows that show the layer's top-level windows, kept in step with them.
#include "platform/presenter/x11/xdesk.h"

#include "platform/user/user.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <map>

namespace layer::x11 {
namespace {

constexpr int kMapWaitMs = 2000;

std::map<HWND, Shown> shown;

bool OnDisplay(const user::Window &w)
{
    return !user::IsChildWindow(w) && !w.destroying && (w.style & WS_VISIBLE) != 0;
}

// Drawing into a window before it is mapped is lost, so the first drawing waits for the map.
void WaitForMap(::Window xid)
{
    Display *d = X().display;
    XEvent event;
    for (int waited = 0; waited < kMapWaitMs; waited += 10) {
        if (XCheckTypedWindowEvent(d, xid, MapNotify, &event)) return;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, 10);
    }
}

void AskFullScreen(::Window xid)
{
    Display *d = X().display;
    Atom state = XInternAtom(d, "_NET_WM_STATE", False);
    Atom full = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
    XChangeProperty(d, xid, state, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&full), 1);
}

// The part of the window the X window shows, in the layer's screen coordinates: all of it,
// or under a window manager what lies inside the frame and the caption it draws.
RECT XArea(const user::Window &w)
{
    RECT r = user::WindowRectOnScreen(w);
    if (!X().managed || (w.style & WS_CAPTION) != WS_CAPTION) return r;
    RECT frame = user::NonClientInsets(w.style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL), false);
    return RECT{r.left + frame.left, r.top + frame.top, r.right - frame.right, r.bottom - frame.bottom};
}

// Pop-ups without a caption (menus, dropped lists) are placed and stacked by the layer alone.
bool Unmanaged(const user::Window &w) { return (w.style & WS_POPUP) && (w.style & WS_CAPTION) != WS_CAPTION; }

Shown &Make(user::Window &w)
{
    Connection &c = X();
    Shown s;
    s.hwnd = w.handle;
    RECT area = XArea(w);
    s.origin = POINT{area.left, area.top};
    unsigned width = static_cast<unsigned>(area.right > area.left ? area.right - area.left : 1);
    unsigned height = static_cast<unsigned>(area.bottom > area.top ? area.bottom - area.top : 1);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = kFace;
    attributes.override_redirect = Unmanaged(w) ? True : False;
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask |
                            KeyReleaseMask | StructureNotifyMask;
    s.xid = XCreateWindow(c.display, c.root, area.left, area.top, width, height, 0, c.depth, InputOutput, c.visual,
                          CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = area.left;
    hints.y = area.top;
    hints.width = static_cast<int>(width);
    hints.height = static_cast<int>(height);
    XSetWMNormalHints(c.display, s.xid, &hints);
    XSetWMProtocols(c.display, s.xid, &c.wmDeleteWindow, 1);
    if (user::Window *owner = user::Find(w.owner)) {
        if (Shown *o = ShownFor(owner->handle)) XSetTransientForHint(c.display, s.xid, o->xid);
    } else if (w.style & WS_MAXIMIZE) {
        AskFullScreen(s.xid);
    }
    s.title = w.text;
    XStoreName(c.display, s.xid, s.title.c_str());
    XMapRaised(c.display, s.xid);
    WaitForMap(s.xid);
    return shown[w.handle] = s;
}

}  // namespace

Shown *ShownFor(HWND hwnd)
{
    user::Window *w = user::Find(hwnd);
    if (!w || !OnDisplay(*w)) return nullptr;
    auto it = shown.find(hwnd);
    return it != shown.end() ? &it->second : &Make(*w);
}

Shown *ShownByX(::Window xid)
{
    for (auto &entry : shown)
        if (entry.second.xid == xid) return &entry.second;
    return nullptr;
}

void SyncWindows()
{
    Display *d = X().display;
    for (auto it = shown.begin(); it != shown.end();) {
        user::Window *w = user::Find(it->first);
        if (w && OnDisplay(*w)) {
            ++it;
            continue;
        }
        XDestroyWindow(d, it->second.xid);
        it = shown.erase(it);
    }
    for (user::Window *w : user::AllWindows()) {
        if (!OnDisplay(*w)) continue;
        Shown *s = ShownFor(w->handle);
        if (s && s->title != w->text) {
            s->title = w->text;
            XStoreName(d, s->xid, s->title.c_str());
        }
    }
    XFlush(d);
}

}  // namespace layer::x11
