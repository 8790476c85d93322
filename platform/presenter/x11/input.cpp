// The display's events: exposures repaint, clicks become the messages the program expects,
// the Escape key reaches GetAsyncKeyState, the close box becomes SC_CLOSE.
#include "presenter/x11/x11.h"
#include "presenter/x11/xdesk.h"

#include "platform/layer.h"
#include "platform/user/controls/controls.h"
#include "platform/user/user.h"

#include <X11/keysym.h>
#include <poll.h>
#include <strings.h>

namespace layer::x11 {
namespace {

bool ClassIs(const user::Window &w, const char *name) {
    return w.cls && strcasecmp(w.cls->name.c_str(), name) == 0;
}

bool Inside(const RECT &r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

void ComboClick(const Shown &shown, HWND combo, const RECT &r) {
    std::vector<std::string> lines = layer::ListItemTexts(combo);
    int width = r.right - r.left;
    if (lines.empty()) return;
    int rx = 0, ry = 0;
    ::Window child;
    XTranslateCoordinates(X().display, shown.xid, X().root, r.left, r.top + LineHeight() + 6, &rx, &ry, &child);
    int chosen = RunPopupList(rx, ry, width, lines, std::vector<bool>(lines.size(), true));
    if (chosen >= 0) UserPicksComboItem(combo, chosen);
}

void ExposeMain(const Shown &shown, const XExposeEvent &e) {
    if (e.y < shown.clientTop) PaintMenuBar(shown);
    RECT r{e.x, e.y - shown.clientTop, e.x + e.width, e.y + e.height - shown.clientTop};
    if (r.bottom > 0) InvalidateRect(shown.hwnd, &r, TRUE);
}

bool taking = false;

}  // namespace

void DialogClick(const Shown &shown, int x, int y) {
    user::Window *d = user::Find(shown.hwnd);
    if (!d) return;
    std::vector<HWND> children = d->children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {  // the topmost control first
        user::Window *c = user::Find(*it);
        if (!c || !(c->style & WS_VISIBLE) || !Inside(c->rect, x, y)) continue;
        if (ClassIs(*c, "BUTTON")) {
            PostMessageA(c->handle, BM_CLICK, 0, 0);
        } else if (ClassIs(*c, "COMBOBOX")) {
            ComboClick(shown, c->handle, c->rect);
        } else if (ClassIs(*c, "LISTBOX")) {
            int index = ListBoxItemAt(c->handle, y);
            if (index >= 0 && SendMessageA(c->handle, LB_SETCURSEL, static_cast<WPARAM>(index), 0) != LB_ERR &&
                (c->style & LBS_NOTIFY))
                controls::NotifyParent(c->handle, LBN_SELCHANGE);
        } else {
            continue;  // static texts take no clicks
        }
        return;
    }
}

void HandleEvent(XEvent &event) {
    Shown *shown = ShownByX(event.xany.window);
    if (!shown) return;
    switch (event.type) {
    case Expose:
        if (shown->dialog) PaintDialog(*shown);
        else ExposeMain(*shown, event.xexpose);
        break;
    case ButtonPress:
        if (event.xbutton.button != Button1) break;
        if (shown->dialog) DialogClick(*shown, event.xbutton.x, event.xbutton.y);
        else if (event.xbutton.y < shown->clientTop) MenuBarClick(*shown, event.xbutton.x);
        break;
    case KeyPress:
    case KeyRelease:
        if (XLookupKeysym(&event.xkey, 0) == XK_Escape) user::SetKey(VK_ESCAPE, event.type == KeyPress);
        break;
    case ClientMessage:
        if (static_cast<Atom>(event.xclient.data.l[0]) == X().wmDeleteWindow)
            PostMessageA(shown->hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    default: break;
    }
}

bool TakeInput(int timeoutMs) {
    if (taking) return true;  // a message sent while events are handled does not handle more
    taking = true;
    Display *d = X().display;
    SyncWindows();
    if (timeoutMs > 0 && !XPending(d)) {
        struct pollfd fd {ConnectionNumber(d), POLLIN, 0};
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
