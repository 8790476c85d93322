// Private to platform/user: window classes, windows, the queue and the test desktop's hooks.
//
// Windows live in one table keyed by handle numbers that are never reused, so a stale handle
// is refused. Code that calls a window procedure looks the window up again afterwards, since
// the procedure may have destroyed it.
#pragma once

#include "platform/layer.h"
#include "platform/resources.h"

#include <functional>
#include <string>
#include <vector>

namespace user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    LPCSTR menuName = nullptr;  // a MAKEINTRESOURCE id or a copy held in menuNameText
    std::string menuNameText;
    ATOM atom = 0;
};

struct Window {
    HWND handle = nullptr;
    unsigned long serial = 0;  // creation order
    const WindowClass *cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // child windows only
    HWND owner = nullptr;   // top-level windows only
    int id = 0;
    HMENU menu = nullptr;
    RECT rect{};  // screen coordinates for top-level windows, parent client ones for children
    std::string text;
    std::vector<BYTE> extra;
    LONG userData = 0;
    std::vector<HWND> children;  // creation order, which is also the order of a dialog's controls
    bool destroying = false;
    // Painting: the update rectangle (client coordinates) and whether it needs erasing.
    bool updatePending = false;
    RECT update{};
    bool eraseNeeded = false;
    bool frameInvalid = false;  // the non-client parts wait for WM_NCPAINT
    // The vertical scroll bar of WS_VSCROLL.
    SCROLLINFO scroll{sizeof(SCROLLINFO), 0, 0, 0, 0, 0, 0};
    // Dialogs.
    bool isDialog = false;
    DLGPROC dialogProc = nullptr;
    std::string templateName;
    bool modal = false;
    bool ended = false;
    INT_PTR endResult = 0;
    bool showsProgress = false;  // has told the presenter its panel text
    HWND lastFocus = nullptr;    // top-level windows: the child that had the focus last
};

// The layer's first use: the dialog class and the standard controls get registered.
void EnsureStarted();

const WindowClass *FindClass(LPCSTR name);
Window *Find(HWND hwnd);
// Live windows in creation order.
std::vector<Window *> AllWindows();
inline bool IsChildWindow(const Window &w) { return (w.style & WS_CHILD) != 0; }
// The top-level window that holds w (w itself when it is top-level).
Window *TopLevelOf(Window *w);

// Non-client areas, derived from the style and the menu in this one place.
RECT NonClientInsets(DWORD style, bool hasMenu, DWORD exStyle = 0);
RECT NonClientInsets(const Window &w);
// The width of the frame the styles give (dialog, sizing or border), without a client edge.
int FrameWidth(DWORD style, DWORD exStyle);
// Where SW_SHOWMAXIMIZED puts a top-level window (WM_GETMINMAXINFO asked).
RECT MaximizedRect(HWND hwnd);
// A display found a top-level window at another place or size (a window manager moved it):
// the window takes it, hears WM_MOVE or WM_SIZE, and is painted anew.
void PlaceTopLevel(HWND hwnd, const RECT &rect);
SIZE ClientSize(const Window &w);
POINT ClientOriginOnScreen(const Window &w);
RECT WindowRectOnScreen(const Window &w);
// The point of a pointer message on the screen: client messages carry client coordinates,
// WM_NC* ones screen coordinates.
POINT ScreenPointOf(const MSG &m);

// Painting.
void InvalidateClient(Window &w, const RECT *rect, bool erase);
// The window's frame, caption, menu bar and scroll bar, painted now (DefWindowProcA's WM_NCPAINT).
void PaintNonClient(HWND hwnd);
// Which part of the window a screen point is on: HTCLIENT, HTCAPTION, HTMENU, HTVSCROLL, ...
int HitTest(const Window &w, POINT screen);
// A click on the vertical scroll bar at a screen point: the WM_VSCROLL it makes.
void ClickScrollBar(HWND hwnd, POINT screen);
// The menu bar's band in window coordinates (empty without a menu), and its painting.
RECT MenuBarBand(const Window &w);
void PaintMenuBar(HDC hdc, const Window &w, const RECT &band);
// The menu bar was clicked or F10 pressed: menus open and are worked until one is chosen or
// left. title is the index of the title to open first.
void TrackMenuBar(HWND hwnd, int title);
int MenuTitleAt(const Window &w, POINT screen);
// SC_KEYMENU: with no character the menu bar is entered with its first title highlighted and
// no menu open; with one the menu whose mnemonic it is opens with its first item highlighted.
void KeyboardMenu(HWND hwnd, char mnemonic);
// A press on a caption button (HTCLOSE): tracked until released, then carried out.
void PressCaptionButton(HWND hwnd, int hit);
void RegisterMenuClass();

// Input from the presenter, as messages (input.cpp).
// The window a screen point is on: the deepest visible child of the top-level window there.
HWND WindowAtPoint(HWND topLevel, POINT screen);
// A top-level window went away from this screen area: the windows it uncovered repaint it.
void ExposeScreenArea(const RECT &screenRect, HWND gone);
// The display lost its picture of this screen area of a top-level window: the window and the
// children there repaint it, frames included.
void ExposeWindowArea(HWND topLevel, const RECT &screenRect);
// A parent paints over its children (no window here clips them): what it invalidates of them
// is invalid too, and they paint after it.
void InvalidateWithChildren(Window &w, const RECT *rect, bool erase);
// The same for the children alone (client coordinates of w; null for all of it).
void InvalidateChildrenUnder(Window &w, const RECT *rect, bool erase);
void ShowWindowNow(Window &w, bool show);
// A destroyed window loses the focus without further messages.
void ForgetFocus(HWND gone);
// The active top-level window, whose caption is drawn active: the one the focus went into
// last. Activating a window gives the focus back to the child that had it there, else to the
// window itself; a window being destroyed that is active hands it on to its owner.
bool IsActiveWindow(HWND hwnd);
void ActivateWindow(HWND topLevel);
void HandOnActivation(HWND gone);

// The queue.
void EmptyQueue();
// Posts m ahead of everything waiting (the WM_CHAR that TranslateMessage makes of a key).
void PostNext(const MSG &m);
// Posts a key for the window with the focus at the time it is read (m.hwnd without a focus).
void PostKey(const MSG &m);
unsigned long LastPostedSerial();
// Takes the oldest posted message no newer than serial; false when there is none.
[[nodiscard]] bool TakePostedUpTo(unsigned long serial, MSG *msg);

// The status line and the progress panel on the presenter.
void MirrorTitle(const Window &w);
void MirrorListText(HWND control, UINT message, LPARAM lParam);
void MirrorDestroyed(const Window &w);

// Destroys the window and all it holds; false when hwnd is no window.
bool Destroy(HWND hwnd);

// The test desktop's side of the layer.
bool TestDeskInUse();
void UseTestDesk();
void ForgetTestAnswers();
[[nodiscard]] bool TakeMessageBoxAnswer(int *button);
void QueueMessageBoxAnswer(int button);
[[nodiscard]] bool TakeFileDialogAnswer(std::string *path);
void QueueFileDialogAnswer(const std::string &path);
// The next open-file dialog is shown for the test to work, instead of answered.
void ShowNextFileDialog();
bool TakeFileDialogShown();
[[nodiscard]] bool TakeModalIdleAction(std::function<void(HWND)> *action);
void QueueModalIdleAction(std::function<void(HWND)> action);
// Runs, once, the first queued action whose start begins a title a window is given.
void QueueTitleAction(const std::string &start, std::function<void()> action);
void TitleShown(const Window &w);
struct BoxSeen {
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
    int answer;
};
void RecordMessageBox(const BoxSeen &box);
std::vector<BoxSeen> MessageBoxesSeen();
void SetKey(int virtualKey, bool down);
// Presses the key and releases it once a GetAsyncKeyState read has seen it down.
void TapKey(int virtualKey);
void ReleaseAllKeys();

// The open-file dialog for a person to answer: true with the full path chosen, false when it
// is cancelled. The current directory stays where it was.
[[nodiscard]] bool RunOpenFileDialog(const OPENFILENAMEA &request, std::string *path);
// The message box shown as a dialog of the layer; returns the button taken.
int RunMessageBoxDialog(HWND owner, const char *text, const char *caption, UINT type);
// DialogBoxParamA for a template of the program's or one the layer builds (message boxes, the
// open-file dialog).
INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const layer::ResDialog *t, HWND parent, DLGPROC proc, LPARAM param);
// DM_GETDEFID of the dialog class: the first BS_DEFPUSHBUTTON's id, else IDOK.
LRESULT DefaultButtonId(HWND dialog);

// Dialog templates of the program's resources, names matched without regard to case.
const layer::ResDialog *FindDialogTemplate(LPCSTR name);
// The menu a LoadMenuA handle stands for; null for anything else.
const layer::ResMenu *FindMenu(HMENU menu);
// The icon file image a LoadIconA handle stands for; null for anything else.
const layer::ResBlob *FindIcon(HICON icon);
// The program's icon at half size, as a caption shows it; false for an icon it cannot draw.
bool DrawSmallIcon(HDC hdc, int x, int y, HICON icon);
// The IDI_ number (32512 ...) of a system icon's handle; 0 for any other.
int SystemIconNumber(HICON icon);

}  // namespace user
