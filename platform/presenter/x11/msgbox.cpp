// The message box on the display: a small modal window with its text and buttons.
#include "presenter/x11/xdesk.h"

#include "platform/user/msgboxbuttons.h"
#include "platform/user/user.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>

namespace layer::x11 {
namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kMargin = 16;

std::vector<std::string> Lines(const char *text) {
    std::vector<std::string> lines(1);
    for (const char *p = text ? text : ""; *p; ++p) {
        if (*p == '\n') lines.emplace_back();
        else if (*p != '\r') lines.back() += *p;
    }
    return lines;
}

struct Box {
    ::Window xid = 0;
    int width = 0;
    int height = 0;
    std::vector<std::string> lines;
    std::vector<int> buttons;
    int defaultButton = IDOK;
};

int ButtonLeft(const Box &box, size_t i) {
    int row = static_cast<int>(box.buttons.size()) * (kButtonWidth + 8) - 8;
    return (box.width - row) / 2 + static_cast<int>(i) * (kButtonWidth + 8);
}

int ButtonTop(const Box &box) { return box.height - kMargin - kButtonHeight; }

void PaintBox(const Box &box) {
    FillBox(box.xid, 0, 0, box.width, box.height, kFace);
    for (size_t i = 0; i < box.lines.size(); ++i)
        PutText(box.xid, kMargin, kMargin + static_cast<int>(i) * LineHeight() + Ascent(), box.lines[i], 0x000000);
    for (size_t i = 0; i < box.buttons.size(); ++i) {
        int x = ButtonLeft(box, i);
        RaisedBox(box.xid, x, ButtonTop(box), kButtonWidth, kButtonHeight);
        if (box.buttons[i] == box.defaultButton) FrameBox(box.xid, x, ButtonTop(box), kButtonWidth, kButtonHeight, 0);
        std::string name = user::MessageBoxButtonName(box.buttons[i]);
        PutText(box.xid, x + (kButtonWidth - TextWidth(name)) / 2,
                ButtonTop(box) + (kButtonHeight - LineHeight()) / 2 + Ascent(), name, 0x000000);
    }
}

int ButtonAt(const Box &box, int x, int y) {
    if (y < ButtonTop(box) || y >= ButtonTop(box) + kButtonHeight) return 0;
    for (size_t i = 0; i < box.buttons.size(); ++i)
        if (x >= ButtonLeft(box, i) && x < ButtonLeft(box, i) + kButtonWidth) return box.buttons[i];
    return 0;
}

// The close box and Escape take Cancel where the box has one, as Windows does.
int CancelAnswer(const Box &box) {
    if (std::find(box.buttons.begin(), box.buttons.end(), IDCANCEL) != box.buttons.end()) return IDCANCEL;
    return box.buttons.size() == 1 ? box.buttons[0] : 0;
}

::Window MainXWindow() {
    for (user::Window *w : user::AllWindows())
        if (!user::IsChildWindow(*w) && !w->isDialog && w->menu)
            if (Shown *s = ShownFor(w->handle)) return s->xid;
    return 0;
}

}  // namespace

int RunMessageBox(const char *text, const char *caption, UINT type) {
    Connection &c = X();
    std::fprintf(stderr, "[message] %s: %s\n", caption, text);
    Box box;
    box.lines = Lines(text);
    box.buttons = user::MessageBoxButtons(type);
    box.defaultButton = user::DefaultMessageBoxButton(type);
    int textWidth = 0;
    for (const std::string &line : box.lines) textWidth = std::max(textWidth, TextWidth(line));
    int buttonsWidth = static_cast<int>(box.buttons.size()) * (kButtonWidth + 8) - 8;
    box.width = std::max(textWidth, buttonsWidth) + 2 * kMargin;
    box.height = static_cast<int>(box.lines.size()) * LineHeight() + 3 * kMargin + kButtonHeight;
    int x = (DisplayWidth(c.display, c.screen) - box.width) / 2;
    int y = (DisplayHeight(c.display, c.screen) - box.height) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = kFace;
    attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask;
    box.xid = XCreateWindow(c.display, c.root, x, y, static_cast<unsigned>(box.width), static_cast<unsigned>(box.height),
                            0, c.depth, InputOutput, c.visual, CWBackPixel | CWEventMask, &attributes);
    XStoreName(c.display, box.xid, caption);
    XSetWMProtocols(c.display, box.xid, &c.wmDeleteWindow, 1);
    if (::Window owner = MainXWindow()) XSetTransientForHint(c.display, box.xid, owner);
    XMapRaised(c.display, box.xid);
    int answer = 0;
    while (answer == 0) {
        XEvent event;
        XNextEvent(c.display, &event);
        if (event.xany.window != box.xid) {
            if (event.type == Expose) HandleEvent(event);  // the rest waits: the box is modal
            continue;
        }
        if (event.type == Expose && event.xexpose.count == 0) {
            PaintBox(box);
        } else if (event.type == ButtonPress) {
            answer = ButtonAt(box, event.xbutton.x, event.xbutton.y);
        } else if (event.type == KeyPress) {
            KeySym key = XLookupKeysym(&event.xkey, 0);
            if (key == XK_Return || key == XK_KP_Enter) answer = box.defaultButton;
            else if (key == XK_Escape) answer = CancelAnswer(box);
        } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == c.wmDeleteWindow) {
            answer = CancelAnswer(box);
        }
    }
    XDestroyWindow(c.display, box.xid);
    XFlush(c.display);
    return answer;
}

}  // namespace layer::x11
