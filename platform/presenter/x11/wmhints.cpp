// What a window manager is told of each top-level window before it is mapped (ICCCM, EWMH and
// the Motif hints most managers read): its kind, owner, size limits and the decorations and
// functions its Win32 style allows.
#include "platform/presenter/x11/xdesk.h"

#include "platform/user/user.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

namespace layer::x11 {
namespace {

// The Motif window manager hints: which functions the manager offers and what it draws.
enum : unsigned long {
    kMwmHintsFunctions = 1,
    kMwmHintsDecorations = 2,
    kMwmFuncResize = 2,
    kMwmFuncMove = 4,
    kMwmFuncMinimize = 8,
    kMwmFuncMaximize = 16,
    kMwmFuncClose = 32,
    kMwmDecorBorder = 2,
    kMwmDecorResizeH = 4,
    kMwmDecorTitle = 8,
    kMwmDecorMenu = 16,
    kMwmDecorMinimize = 32,
    kMwmDecorMaximize = 64,
};

Atom Intern(const char *name) { return XInternAtom(X().display, name, False); }

void SetAtoms(::Window xid, const char *property, const std::vector<Atom> &atoms)
{
    std::vector<long> values(atoms.begin(), atoms.end());
    XChangeProperty(X().display, xid, Intern(property), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(values.data()), static_cast<int>(values.size()));
}

bool Resizable(const user::Window &w) { return (w.style & WS_THICKFRAME) != 0; }

// As Windows offers them: a frame that sizes (WS_THICKFRAME), the minimise and maximise boxes
// of the style, and the close box of WS_SYSMENU. A dialog frame (DS_MODALFRAME) shows no system
// menu icon, only the close box.
void SetMotifHints(const user::Window &w, ::Window xid)
{
    unsigned long functions = kMwmFuncMove, decorations = kMwmDecorBorder | kMwmDecorTitle;
    if (w.style & WS_SYSMENU) {
        functions |= kMwmFuncClose;
        if (!(w.style & DS_MODALFRAME)) decorations |= kMwmDecorMenu;
    }
    if (Resizable(w)) {
        functions |= kMwmFuncResize;
        decorations |= kMwmDecorResizeH;
    }
    if (w.style & WS_MINIMIZEBOX) {
        functions |= kMwmFuncMinimize;
        decorations |= kMwmDecorMinimize;
    }
    if (w.style & WS_MAXIMIZEBOX) {
        functions |= kMwmFuncMaximize;
        decorations |= kMwmDecorMaximize;
    }
    long hints[5] = {static_cast<long>(kMwmHintsFunctions | kMwmHintsDecorations), static_cast<long>(functions),
                     static_cast<long>(decorations), 0, 0};
    Atom motif = Intern("_MOTIF_WM_HINTS");
    XChangeProperty(X().display, xid, motif, motif, 32, PropModeReplace, reinterpret_cast<unsigned char *>(hints), 5);
}

// The place asked for, and for a window whose frame does not size, that size as both limits.
// A maximised window leaves its size to the manager.
void SetSizeHints(const user::Window &w, ::Window xid, const RECT &area)
{
    XSizeHints hints{};
    hints.flags = PPosition | PSize | PWinGravity;
    hints.x = area.left;
    hints.y = area.top;
    hints.width = area.right - area.left;
    hints.height = area.bottom - area.top;
    hints.win_gravity = StaticGravity;  // the position is the X window's own, not its frame's
    if (!Resizable(w) && !(w.style & WS_MAXIMIZE)) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = hints.width;
        hints.min_height = hints.max_height = hints.height;
    }
    XSetWMNormalHints(X().display, xid, &hints);
}

}  // namespace

void TellWindowManager(const user::Window &w, ::Window xid, const RECT &area)
{
    Connection &c = X();
    SetSizeHints(w, xid, area);
    XSetWMProtocols(c.display, xid, &c.wmDeleteWindow, 1);
    XWMHints wm{};
    wm.flags = InputHint | StateHint;
    wm.input = True;
    wm.initial_state = NormalState;
    XSetWMHints(c.display, xid, &wm);
    XClassHint names{const_cast<char *>("pelrx"), const_cast<char *>("Pelrx")};
    XSetClassHint(c.display, xid, &names);
    SetMotifHints(w, xid);
    const user::Window *owner = user::Find(w.owner);
    const Shown *ownerShown = owner ? ShownFor(owner->handle) : nullptr;
    if (ownerShown) {
        // An owned window stays above its owner, goes with it and is no task of its own.
        XSetTransientForHint(c.display, xid, ownerShown->xid);
        SetAtoms(xid, "_NET_WM_WINDOW_TYPE", {Intern("_NET_WM_WINDOW_TYPE_DIALOG")});
        SetAtoms(xid, "_NET_WM_STATE", {Intern("_NET_WM_STATE_SKIP_TASKBAR")});
    } else {
        SetAtoms(xid, "_NET_WM_WINDOW_TYPE", {Intern("_NET_WM_WINDOW_TYPE_NORMAL")});
        // Maximised with its frame and caption, which is the status line: not full screen.
        if (w.style & WS_MAXIMIZE)
            SetAtoms(xid, "_NET_WM_STATE",
                     {Intern("_NET_WM_STATE_MAXIMIZED_VERT"), Intern("_NET_WM_STATE_MAXIMIZED_HORZ")});
    }
}

}  // namespace layer::x11
