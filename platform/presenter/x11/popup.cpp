// A pop-up list held until a click: the menus' pop-ups and the combo box's drop-down list.
#include "presenter/x11/xdesk.h"

#include <X11/keysym.h>

namespace layer::x11 {
namespace {

void PaintPopup(::Window w, int width, const std::vector<std::string> &lines, const std::vector<bool> &selectable) {
    int height = static_cast<int>(lines.size()) * LineHeight() + 4;
    FillBox(w, 0, 0, width, height, 0xFFFFFF);
    FrameBox(w, 0, 0, width, height, 0x404040);
    for (size_t i = 0; i < lines.size(); ++i) {
        int top = 2 + static_cast<int>(i) * LineHeight();
        if (!selectable[i] && lines[i].empty())
            FillBox(w, 4, top + LineHeight() / 2, width - 8, 1, 0x808080);  // a separator
        else
            PutText(w, 6, top + Ascent(), lines[i], selectable[i] ? 0x000000 : 0x808080);
    }
}

}  // namespace

int RunPopupList(int x, int y, int width, const std::vector<std::string> &lines, const std::vector<bool> &selectable) {
    Connection &c = X();
    int height = static_cast<int>(lines.size()) * LineHeight() + 4;
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = 0xFFFFFF;
    attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask;
    ::Window w = XCreateWindow(c.display, c.root, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                               c.depth, InputOutput, c.visual, CWOverrideRedirect | CWBackPixel | CWEventMask,
                               &attributes);
    XMapRaised(c.display, w);
    XGrabPointer(c.display, w, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XGrabKeyboard(c.display, w, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    int chosen = -1;
    for (bool open = true; open;) {
        XEvent event;
        XNextEvent(c.display, &event);
        if (event.xany.window != w) {
            if (event.type == Expose) HandleEvent(event);  // other windows keep their pictures
            continue;
        }
        if (event.type == Expose) {
            PaintPopup(w, width, lines, selectable);
        } else if (event.type == KeyPress) {
            open = XLookupKeysym(&event.xkey, 0) != XK_Escape;
        } else if (event.type == ButtonPress) {
            int ex = event.xbutton.x, ey = event.xbutton.y;
            if (ex < 0 || ey < 2 || ex >= width || ey >= height - 2) {
                open = false;  // a click outside leaves the list
            } else {
                int line = (ey - 2) / LineHeight();
                if (line < static_cast<int>(lines.size()) && selectable[static_cast<size_t>(line)]) {
                    chosen = line;
                    open = false;
                }
            }
        }
    }
    XUngrabKeyboard(c.display, CurrentTime);
    XUngrabPointer(c.display, CurrentTime);
    XDestroyWindow(c.display, w);
    XFlush(c.display);
    return chosen;
}

}  // namespace layer::x11
