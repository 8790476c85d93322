// System metrics, the non-client frame, client and window rectangles, MoveWindow.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

namespace user {
namespace {

// Classic metrics at 96 dots per inch: the caption (with the line under it) and the menu bar
// are 19 pixels high; a dialog frame is a raised edge and a ring of the face, 3 pixels; a
// sizing frame 4; a border one pixel; a client edge (WS_EX_CLIENTEDGE) a sunken edge of 2.
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;
constexpr int kBorder = 1;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr int kEdge = 2;
constexpr int kScrollBar = 16;

}  // namespace

int FrameWidth(DWORD style, DWORD exStyle)
{
    if (style & WS_THICKFRAME) return kSizingFrame;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return kDialogFrame;
    return (style & WS_BORDER) ? kBorder : 0;
}

RECT NonClientInsets(DWORD style, bool hasMenu, DWORD exStyle)
{
    int frame = FrameWidth(style, exStyle) + ((exStyle & WS_EX_CLIENTEDGE) ? kEdge : 0);
    RECT insets{frame, frame, frame, frame};
    if ((style & WS_CAPTION) == WS_CAPTION) {
        insets.top += kCaption;
        if (hasMenu) insets.top += kMenuBar;
    }
    if (style & WS_VSCROLL) insets.right += kScrollBar;
    if (style & WS_HSCROLL) insets.bottom += kScrollBar;
    return insets;
}

RECT NonClientInsets(const Window &w) { return NonClientInsets(w.style, !IsChildWindow(w) && w.menu, w.exStyle); }

static RECT InsetsOf(const Window &w) { return NonClientInsets(w); }

SIZE ClientSize(const Window &w)
{
    RECT in = InsetsOf(w);
    LONG cx = w.rect.right - w.rect.left - in.left - in.right;
    LONG cy = w.rect.bottom - w.rect.top - in.top - in.bottom;
    return SIZE{cx > 0 ? cx : 0, cy > 0 ? cy : 0};
}

POINT ScreenPointOf(const MSG &m)
{
    POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP)
        ClientToScreen(m.hwnd, &p);
    return p;
}

RECT WindowRectOnScreen(const Window &w)
{
    RECT r = w.rect;
    if (IsChildWindow(w)) {
        if (Window *p = Find(w.parent)) {
            POINT o = ClientOriginOnScreen(*p);
            r = RECT{r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
        }
    }
    return r;
}

POINT ClientOriginOnScreen(const Window &w)
{
    RECT r = WindowRectOnScreen(w);
    RECT in = InsetsOf(w);
    return POINT{r.left + in.left, r.top + in.top};
}

// Maximised, a window lays its frame beyond the screen's edges unless its procedure answers
// WM_GETMINMAXINFO with another place, as on Windows.
RECT MaximizedRect(HWND hwnd)
{
    const layer::Surface &screen = layer::Screen();
    Window *w = Find(hwnd);
    int frame = w ? FrameWidth(w->style, w->exStyle) : 0;
    MINMAXINFO limits{};
    limits.ptMaxPosition = POINT{-frame, -frame};
    limits.ptMaxSize = POINT{screen.width + 2 * frame, screen.height + 2 * frame};
    limits.ptMaxTrackSize = limits.ptMaxSize;
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    return RECT{limits.ptMaxPosition.x, limits.ptMaxPosition.y, limits.ptMaxPosition.x + limits.ptMaxSize.x,
                limits.ptMaxPosition.y + limits.ptMaxSize.y};
}

void PlaceTopLevel(HWND hwnd, const RECT &rect)
{
    Window *w = Find(hwnd);
    if (!w) return;
    SIZE before = ClientSize(*w);
    bool moved = rect.left != w->rect.left || rect.top != w->rect.top;
    w->rect = rect;
    SIZE after = ClientSize(*w);
    bool sized = after.cx != before.cx || after.cy != before.cy;
    if (!moved && !sized) return;
    // All of it is painted again: a display need not keep what a window showed when a manager
    // moves it (Xvfb under openbox keeps only what lay inside the old place, and tells nothing).
    w->frameInvalid = true;
    InvalidateWithChildren(*w, nullptr, true);
    if (moved) SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    if (sized && Find(hwnd)) SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(after.cx, after.cy));
}

}  // namespace user

namespace layer {

bool WindowAreaOnScreen(HWND hwnd, bool whole, POINT *origin, SIZE *size)
{
    user::Window *w = user::Find(hwnd);
    if (!w) return false;
    if (whole) {
        RECT r = user::WindowRectOnScreen(*w);
        *origin = POINT{r.left, r.top};
        *size = SIZE{r.right - r.left, r.bottom - r.top};
    } else {
        *origin = user::ClientOriginOnScreen(*w);
        *size = user::ClientSize(*w);
    }
    return true;
}

RECT WindowClipOnScreen(HWND hwnd)
{
    const Surface &screen = Screen();
    RECT clip{0, 0, screen.width, screen.height};
    user::Window *w = user::Find(hwnd);
    for (user::Window *p = w && user::IsChildWindow(*w) ? user::Find(w->parent) : nullptr; p;
         p = user::IsChildWindow(*p) ? user::Find(p->parent) : nullptr) {
        POINT o = user::ClientOriginOnScreen(*p);
        SIZE s = user::ClientSize(*p);
        clip = gdi::Intersect(clip, RECT{o.x, o.y, o.x + s.cx, o.y + s.cy});
    }
    return clip;
}

HWND TopLevelWindow(HWND hwnd)
{
    user::Window *w = user::TopLevelOf(user::Find(hwnd));
    return w ? w->handle : nullptr;
}

}  // namespace layer

using namespace user;

int WINAPI GetSystemMetrics(int nIndex)
{
    const layer::Surface &screen = layer::Screen();
    switch (nIndex) {
    case SM_CXSCREEN: return screen.width;
    case SM_CYSCREEN: return screen.height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL: return kScrollBar;  // the bar's width, and its arrow boxes are square
    case SM_CYCAPTION: return kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return kBorder;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kEdge;
    case SM_CXICON:
    case SM_CYICON: return 32;  // the size LoadIcon gives, the system's default
    case SM_CYMENU: return kMenuBar;
    case SM_CXFULLSCREEN: return screen.width;
    case SM_CYFULLSCREEN: return screen.height - kCaption;
    default: return 0;
    }
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect)
{
    Window *w = Find(hWnd);
    if (!w || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIZE s = ClientSize(*w);
    *lpRect = RECT{0, 0, s.cx, s.cy};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    Window *w = Find(hWnd);
    if (!w || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = WindowRectOnScreen(*w);
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT before = WindowRectOnScreen(*w);
    w->rect = RECT{X, Y, X + (nWidth > 0 ? nWidth : 0), Y + (nHeight > 0 ? nHeight : 0)};
    if (bRepaint && (w->style & WS_VISIBLE)) {
        if (!IsChildWindow(*w)) ExposeScreenArea(before, hWnd);
        InvalidateClient(*w, nullptr, true);
    }
    SIZE s = ClientSize(*w);
    SendMessageA(hWnd, WM_MOVE, 0, MAKELPARAM(X, Y));
    SendMessageA(hWnd, WM_SIZE, 0, MAKELPARAM(s.cx, s.cy));
    return TRUE;
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    Window *w = Find(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = ClientOriginOnScreen(*w);
    lpPoint->x += o.x;
    lpPoint->y += o.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    Window *w = Find(hWnd);
    if (!w || !lpPoint) return FALSE;
    POINT o = ClientOriginOnScreen(*w);
    lpPoint->x -= o.x;
    lpPoint->y -= o.y;
    return TRUE;
}
