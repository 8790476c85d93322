// The X windows that show the layer's top-level windows, kept in step with them.
#include "platform/presenter/x11/xdesk.h"

#include "platform/user/user.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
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

// What of a window's frame and caption the window manager draws in the layer's place: all of
// it under a manager, for a window with a caption; nothing otherwise.
RECT ManagerDrawn(const user::Window &w)
{
    if (!X().managed || (w.style & WS_CAPTION) != WS_CAPTION) return RECT{0, 0, 0, 0};
    return user::NonClientInsets(w.style & ~static_cast<DWORD>(WS_VSCROLL | WS_HSCROLL), false, w.exStyle);
}

// The part of the window the X window shows, in the layer's screen coordinates: all of it,
// or under a window manager what lies inside the frame and the caption it draws.
RECT XArea(const user::Window &w)
{
    RECT r = user::WindowRectOnScreen(w);
    RECT frame = ManagerDrawn(w);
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
                            KeyReleaseMask | StructureNotifyMask | FocusChangeMask;
    s.xid = XCreateWindow(c.display, c.root, area.left, area.top, width, height, 0, c.depth, InputOutput, c.visual,
                          CWBackPixel | CWEventMask | CWOverrideRedirect, &attributes);
    s.area = area;
    if (!Unmanaged(w)) TellWindowManager(w, s.xid, area);
    s.title = w.text;
    XStoreName(c.display, s.xid, s.title.c_str());
    XMapRaised(c.display, s.xid);
    WaitForMap(s.xid);
    return shown[w.handle] = s;
}

bool SameRect(const RECT &a, const RECT &b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void Followed(Shown &s, const RECT &area)
{
    if (SameRect(area, s.area)) return;
    user::Window *w = user::Find(s.hwnd);
    if (!w) return;
    s.area = area;
    s.origin = POINT{area.left, area.top};
    RECT frame = ManagerDrawn(*w);
    user::PlaceTopLevel(s.hwnd, RECT{area.left - frame.left, area.top - frame.top, area.right + frame.right,
                                     area.bottom + frame.bottom});
}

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
        if (it->second.text) XftDrawDestroy(it->second.text);
        XDestroyWindow(d, it->second.xid);
        it = shown.erase(it);
    }
    for (user::Window *w : user::AllWindows()) {
        if (!OnDisplay(*w)) continue;
        Shown *s = ShownFor(w->handle);
        if (!s) continue;
        // The program moved or sized the window: the X window follows (a manager may answer
        // with another place, which the layer then takes, see Followed).
        RECT area = XArea(*w);
        if (!SameRect(area, s->area)) {
            s->area = area;
            s->origin = POINT{area.left, area.top};
            XMoveResizeWindow(d, s->xid, area.left, area.top,
                              static_cast<unsigned>(std::max<LONG>(1, area.right - area.left)),
                              static_cast<unsigned>(std::max<LONG>(1, area.bottom - area.top)));
        }
        if (s->title != w->text) {
            s->title = w->text;
            XStoreName(d, s->xid, s->title.c_str());
        }
    }
    XFlush(d);
}

}  // namespace layer::x11
