// Window state: visibility, text, window longs and extra bytes, the focus.
#include "platform/user/user.h"

#include "platform/presenter/presenter.h"

#include <cstring>

namespace user {
namespace {

HWND focus = nullptr;

}  // namespace

void ForgetFocus(HWND gone)
{
    if (focus == gone) focus = nullptr;
}

// Showing makes the window and its visible children invalid; hiding a top-level window
// uncovers what lay beneath it.
void ShowWindowNow(Window &w, bool show)
{
    HWND hwnd = w.handle;
    if (show) {
        w.style |= WS_VISIBLE;
        std::vector<HWND> pending{hwnd};
        while (!pending.empty()) {
            Window *x = Find(pending.back());
            pending.pop_back();
            if (!x || !(x->style & WS_VISIBLE)) continue;
            InvalidateClient(*x, nullptr, true);
            x->frameInvalid = true;
            pending.insert(pending.end(), x->children.begin(), x->children.end());
        }
    } else {
        w.style &= ~static_cast<DWORD>(WS_VISIBLE);
        if (!IsChildWindow(w))
            ExposeScreenArea(WindowRectOnScreen(w), hwnd);
        else if (Window *p = Find(w.parent)) {
            RECT r = w.rect;
            InvalidateClient(*p, &r, true);
        }
    }
    if (!Find(hwnd)) return;
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    Window *now = Find(hwnd);
    if (!now) return;
    // The frame is drawn at once, and a top-level window is on the display (or gone from it)
    // before this returns.
    if (show) PaintNonClient(hwnd);
    if (!IsChildWindow(*now)) layer::CurrentPresenter().showNow();
}

}  // namespace user

using namespace user;

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow)
{
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = nCmdShow != SW_HIDE;
    if (nCmdShow == SW_SHOWMAXIMIZED && !IsChildWindow(*w)) {
        w->style |= WS_MAXIMIZE;
        RECT maximized = MaximizedRect(hWnd);
        if (!(w = Find(hWnd))) return wasVisible;
        w->rect = maximized;
    }
    if (show != static_cast<bool>(wasVisible)) ShowWindowNow(*w, show);
    return wasVisible;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd)
{
    Window *w = Find(hWnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI IsWindowVisible(HWND hWnd)
{
    Window *w = Find(hWnd);
    if (!w) return FALSE;
    for (; w; w = IsChildWindow(*w) ? Find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE)) return FALSE;
    return TRUE;
}

BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString)
{
    if (!Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!Find(hWnd) || !lpString || nMaxCount <= 0) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    lpString[0] = '\0';
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

int WINAPI GetWindowTextLengthA(HWND hWnd)
{
    if (!Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

namespace {

// The 32-bit value at a byte offset of the extra bytes; null when it does not fit.
BYTE *ExtraAt(Window &w, int index)
{
    if (index < 0 || static_cast<size_t>(index) + sizeof(LONG) > w.extra.size()) return nullptr;
    return w.extra.data() + index;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    default: break;
    }
    BYTE *at = ExtraAt(*w, nIndex);
    if (!at) {
        SetLastError(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
    LONG value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LONG old = 0;
    switch (nIndex) {
    case GWL_STYLE:
        old = static_cast<LONG>(w->style);
        w->style = static_cast<DWORD>(dwNewLong);
        return old;
    case GWL_EXSTYLE:
        old = static_cast<LONG>(w->exStyle);
        w->exStyle = static_cast<DWORD>(dwNewLong);
        return old;
    case GWLP_ID:
        old = w->id;
        w->id = dwNewLong;
        return old;
    case GWLP_USERDATA:
        old = w->userData;
        w->userData = dwNewLong;
        return old;
    default: break;
    }
    BYTE *at = ExtraAt(*w, nIndex);
    if (!at) {
        SetLastError(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
    std::memcpy(&old, at, sizeof old);
    std::memcpy(at, &dwNewLong, sizeof dwNewLong);
    return old;
}

HWND WINAPI SetFocus(HWND hWnd)
{
    if (hWnd && !Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND previous = focus;
    if (previous == hWnd) return previous;
    focus = hWnd;
    if (Window *w = Find(hWnd); w && IsChildWindow(*w))  // the focus comes back here when the window is clicked
        if (Window *top = TopLevelOf(w)) top->lastFocus = hWnd;
    if (previous && Find(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && Find(hWnd) && focus == hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WINAPI GetFocus(void) { return user::Find(focus) ? focus : nullptr; }
