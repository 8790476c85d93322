// The open-file dialog on the display: a small modal window with the folder's list, the
// name field and OK / Cancel.
#include "presenter/x11/openfilestate.h"
#include "presenter/x11/x11.h"
#include "presenter/x11/xdesk.h"

#include "platform/user/user.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <unistd.h>

#include <algorithm>
#include <climits>

namespace layer::x11 {
namespace {

constexpr int kMargin = 8;
constexpr int kWidth = 440;
constexpr int kListLines = 16;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kWheelLines = 3;
constexpr Time kDoubleClickMs = 400;
constexpr const char *kNameLabel = "File name:";

enum class Answer { Open, Chosen, Cancelled };

struct Dialog {
    ::Window xid = 0;
    OpenFileState state;
    int first = 0;     // the first entry in view
    int selected = -1; // the file entry last clicked
    Time lastPress = 0;
    int lastPressed = -1;
    bool lastEntered = false;  // the last click entered a folder
};

// Where the parts lie: the folder's path, the list, the name field, the buttons.
int ListTop() { return kMargin + LineHeight() + 4; }
int ListHeight() { return kListLines * LineHeight() + 2; }
int FieldTop() { return ListTop() + ListHeight() + kMargin; }
int FieldLeft() { return kMargin + TextWidth(kNameLabel) + kMargin; }
int FieldHeight() { return LineHeight() + 6; }
int ButtonsTop() { return FieldTop() + FieldHeight() + kMargin; }
int Height() { return ButtonsTop() + kButtonHeight + kMargin; }
int OkLeft() { return kWidth - kMargin - 2 * kButtonWidth - kMargin; }
int CancelLeft() { return kWidth - kMargin - kButtonWidth; }

bool InBox(int x, int y, int left, int top, int cx, int cy) {
    return x >= left && x < left + cx && y >= top && y < top + cy;
}

// A text too wide for its place loses its start, so the end of a path stays readable.
std::string Fitted(const std::string &text, int width) {
    if (TextWidth(text) <= width) return text;
    std::string tail = text;
    while (!tail.empty() && TextWidth("..." + tail) > width) tail.erase(0, 1);
    return "..." + tail;
}

void PaintButton(::Window w, int left, const char *name, bool isDefault) {
    RaisedBox(w, left, ButtonsTop(), kButtonWidth, kButtonHeight);
    if (isDefault) FrameBox(w, left, ButtonsTop(), kButtonWidth, kButtonHeight, 0);
    PutText(w, left + (kButtonWidth - TextWidth(name)) / 2, ButtonsTop() + (kButtonHeight - LineHeight()) / 2 + Ascent(),
            name, 0x000000);
}

void Paint(const Dialog &d) {
    const int listWidth = kWidth - 2 * kMargin;
    FillBox(d.xid, 0, 0, kWidth, Height(), kFace);
    PutText(d.xid, kMargin, kMargin + Ascent(), Fitted(d.state.folder, listWidth), 0x000000);
    FillBox(d.xid, kMargin, ListTop(), listWidth, ListHeight(), 0xFFFFFF);
    FrameBox(d.xid, kMargin, ListTop(), listWidth, ListHeight(), 0x808080);
    for (int row = 0; row < kListLines; ++row) {
        size_t i = static_cast<size_t>(d.first + row);
        if (i >= d.state.entries.size()) break;
        const FolderEntry &e = d.state.entries[i];
        int top = ListTop() + 1 + row * LineHeight();
        uint32_t ink = 0x000000;
        if (static_cast<int>(i) == d.selected) {
            FillBox(d.xid, kMargin + 1, top, listWidth - 2, LineHeight(), 0x000080);
            ink = 0xFFFFFF;
        }
        PutText(d.xid, kMargin + 3, top + Ascent(), Fitted(e.folder ? "[" + e.name + "]" : e.name, listWidth - 6), ink);
    }
    PutText(d.xid, kMargin, FieldTop() + 3 + Ascent(), kNameLabel, 0x000000);
    const int fieldWidth = kWidth - kMargin - FieldLeft();
    FillBox(d.xid, FieldLeft(), FieldTop(), fieldWidth, FieldHeight(), 0xFFFFFF);
    FrameBox(d.xid, FieldLeft(), FieldTop(), fieldWidth, FieldHeight(), 0x808080);
    std::string shown = Fitted(d.state.name + "_", fieldWidth - 6);  // "_" marks where typing goes
    PutText(d.xid, FieldLeft() + 3, FieldTop() + 3 + Ascent(), shown, 0x000000);
    PaintButton(d.xid, OkLeft(), "OK", true);
    PaintButton(d.xid, CancelLeft(), "Cancel", false);
}

void Scroll(Dialog &d, int lines) {
    int last = std::max(0, static_cast<int>(d.state.entries.size()) - kListLines);
    d.first = std::clamp(d.first + lines, 0, last);
}

// A new folder is listed from its top, with nothing selected.
void Listed(Dialog &d) {
    d.first = 0;
    d.selected = -1;
}

Answer AcceptName(Dialog &d, std::string *path) {
    std::string before = d.state.folder;
    if (Accept(d.state, path)) return Answer::Chosen;
    if (d.state.folder != before) Listed(d);
    return Answer::Open;
}

Answer ListClick(Dialog &d, int y, Time time, std::string *path) {
    int row = (y - ListTop() - 1) / LineHeight();
    int i = d.first + row;
    if (row < 0 || row >= kListLines || i >= static_cast<int>(d.state.entries.size())) return Answer::Open;
    bool quick = time - d.lastPress < kDoubleClickMs;
    bool again = quick && i == d.lastPressed;
    bool afterEntering = quick && d.lastEntered;
    d.lastPress = time;
    d.lastPressed = i;
    d.lastEntered = false;
    if (afterEntering) return Answer::Open;  // the second half of a double click on a folder
    if (d.state.entries[static_cast<size_t>(i)].folder) {
        std::string before = d.state.folder;
        PickEntry(d.state, static_cast<size_t>(i));
        d.lastEntered = d.state.folder != before;
        if (d.lastEntered) Listed(d);
        return Answer::Open;
    }
    PickEntry(d.state, static_cast<size_t>(i));
    d.selected = i;
    return again ? AcceptName(d, path) : Answer::Open;
}

Answer Press(Dialog &d, const XButtonEvent &e, std::string *path) {
    if (e.button == Button4 || e.button == Button5) {
        Scroll(d, e.button == Button4 ? -kWheelLines : kWheelLines);
        return Answer::Open;
    }
    if (e.button != Button1) return Answer::Open;
    if (InBox(e.x, e.y, kMargin, ListTop(), kWidth - 2 * kMargin, ListHeight())) return ListClick(d, e.y, e.time, path);
    if (InBox(e.x, e.y, OkLeft(), ButtonsTop(), kButtonWidth, kButtonHeight)) return AcceptName(d, path);
    if (InBox(e.x, e.y, CancelLeft(), ButtonsTop(), kButtonWidth, kButtonHeight)) return Answer::Cancelled;
    return Answer::Open;
}

Answer KeyPressed(Dialog &d, XKeyEvent &e, std::string *path) {
    char typed[8];
    KeySym key = 0;
    int n = XLookupString(&e, typed, sizeof typed, &key, nullptr);
    switch (key) {
    case XK_Return:
    case XK_KP_Enter: return AcceptName(d, path);
    case XK_Escape: return Answer::Cancelled;
    case XK_BackSpace: EraseCharacter(d.state); return Answer::Open;
    case XK_Page_Up: Scroll(d, -kListLines); return Answer::Open;
    case XK_Page_Down: Scroll(d, kListLines); return Answer::Open;
    default: break;
    }
    for (int i = 0; i < n; ++i) TypeCharacter(d.state, typed[i]);
    return Answer::Open;
}

// The X window of the owner's top-level window, to keep the dialog above it.
::Window OwnerXWindow(HWND owner) {
    user::Window *w = user::Find(owner);
    while (w && user::IsChildWindow(*w)) w = user::Find(w->parent);
    Shown *s = w ? ShownFor(w->handle) : nullptr;
    return s ? s->xid : 0;
}

}  // namespace

bool ChooseFile(const OPENFILENAMEA &request, std::string *path) {
    Connection &c = X();
    char cwd[PATH_MAX];
    std::string start = request.lpstrInitialDir && *request.lpstrInitialDir ? request.lpstrInitialDir
                        : getcwd(cwd, sizeof cwd)                           ? cwd
                                                                            : "/";
    Dialog d;
    d.state = StartOpenFile(start, request.lpstrFile, FilterPatterns(request.lpstrFilter, request.nFilterIndex));
    int x = (DisplayWidth(c.display, c.screen) - kWidth) / 2;
    int y = (DisplayHeight(c.display, c.screen) - Height()) / 2;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = kFace;
    attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask;
    d.xid = XCreateWindow(c.display, c.root, x, y, kWidth, static_cast<unsigned>(Height()), 0, c.depth, InputOutput,
                          c.visual, CWBackPixel | CWEventMask, &attributes);
    XStoreName(c.display, d.xid, request.lpstrTitle && *request.lpstrTitle ? request.lpstrTitle : "Open");
    XSetWMProtocols(c.display, d.xid, &c.wmDeleteWindow, 1);
    if (::Window owner = OwnerXWindow(request.hwndOwner)) XSetTransientForHint(c.display, d.xid, owner);
    ::Window focusBefore = 0;
    int revertBefore = 0;
    XGetInputFocus(c.display, &focusBefore, &revertBefore);
    XMapRaised(c.display, d.xid);
    Answer answer = Answer::Open;
    while (answer == Answer::Open) {
        XEvent event;
        XNextEvent(c.display, &event);
        if (event.xany.window != d.xid) {
            if (event.type == Expose) HandleEvent(event);  // the rest waits: the dialog is modal
            continue;
        }
        const std::string before = d.state.name + '\n' + d.state.folder;
        const int firstBefore = d.first, selectedBefore = d.selected;
        if (event.type == MapNotify) {
            XSetInputFocus(c.display, d.xid, RevertToParent, CurrentTime);  // typing goes to the name field
        } else if (event.type == Expose) {
            if (event.xexpose.count == 0) Paint(d);
        } else if (event.type == ButtonPress) {
            answer = Press(d, event.xbutton, path);
        } else if (event.type == KeyPress) {
            answer = KeyPressed(d, event.xkey, path);
        } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == c.wmDeleteWindow) {
            answer = Answer::Cancelled;
        }
        if (answer == Answer::Open &&
            (before != d.state.name + '\n' + d.state.folder || firstBefore != d.first || selectedBefore != d.selected))
            Paint(d);
    }
    XDestroyWindow(c.display, d.xid);
    if (focusBefore != None && focusBefore != d.xid) XSetInputFocus(c.display, focusBefore, revertBefore, CurrentTime);
    SyncAndTakeError();  // a focus that has gone in the meantime is no fault of the dialog's
    return answer == Answer::Chosen;
}

}  // namespace layer::x11
