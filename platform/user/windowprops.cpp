// Window state: visibility, text, window longs and extra bytes, the focus.
#include "platform/user/user.h"

#include "platform/presenter/presenter.h"

#include <cstring>
#include <utility>

namespace user {
namespace {

HWND focus = nullptr;
HWND active = nullptr;

// A pop-up without a caption (a menu, a dropped list) is never the active window: the window
// it belongs to stays so.
void SetActive(HWND topLevel)
{
    Window *w = Find(topLevel);
    if (topLevel == active || (w && (w->style & WS_CAPTION) != WS_CAPTION)) return;
    HWND old = std::exchange(active, topLevel);
    if (Find(old)) SendMessageA(old, WM_NCACTIVATE, FALSE, 0);
    if (Find(topLevel)) SendMessageA(topLevel, WM_NCACTIVATE, TRUE, 0);
}

}  // namespace

void ForgetFocus(HWND gone)
{
    if (focus == gone) focus = nullptr;
    if (active == gone) active = nullptr;
}

bool IsActiveWindow(HWND hwnd) { return hwnd && hwnd == active; }

void ActivateWindow(HWND topLevel)
{
    Window *top = Find(topLevel);
    if (!top) return;
    if (TopLevelOf(Find(GetFocus())) == top) {
        SetActive(topLevel);
        return;
    }
    Window *last = Find(top->lastFocus);
    SetFocus(last && TopLevelOf(last) == top && IsWindowVisible(last->handle) ? last->handle : topLevel);
}

void HandOnActivation(HWND gone)
{
    if (active != gone) return;
    active = nullptr;
    Window *w = Find(gone);
    Window *owner = w ? Find(w->owner) : nullptr;
    if (owner && !owner->destroying && IsWindowVisible(owner->handle)) ActivateWindow(owner->handle);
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
        w = Find(hWnd);
        if (!w) return wasVisible;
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

// The window of a handle; null with ERROR_INVALID_WINDOW_HANDLE.
Window *WindowOrFail(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

// The value of the extra bytes at a byte offset, replaced by *value when one is given; 0 with
// ERROR_INVALID_INDEX when it does not fit.
template <typename T> T SwapExtra(Window &w, int index, const T *value)
{
    if (index < 0 || static_cast<size_t>(index) + sizeof(T) > w.extra.size()) {
        SetLastError(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
    T old;
    std::memcpy(&old, w.extra.data() + index, sizeof old);
    if (value) std::memcpy(w.extra.data() + index, value, sizeof *value);
    return old;
}

}  // namespace

LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex)
{
    Window *w = WindowOrFail(hWnd);
    if (!w) return 0;
    switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    default: return SwapExtra<LONG>(*w, nIndex, nullptr);
    }
}

LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong)
{
    Window *w = WindowOrFail(hWnd);
    if (!w) return 0;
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
    default: return SwapExtra<LONG>(*w, nIndex, &dwNewLong);
    }
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex)
{
    Window *w = WindowOrFail(hWnd);
    if (!w) return 0;
    if (nIndex == GWLP_WNDPROC) return reinterpret_cast<LONG_PTR>(w->proc);
    if (nIndex < 0) return GetWindowLongA(hWnd, nIndex);
    return SwapExtra<LONG_PTR>(*w, nIndex, nullptr);
}

// Replacing the procedure (subclassing) is not offered: the program never does it.
LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong)
{
    Window *w = WindowOrFail(hWnd);
    if (!w) return 0;
    if (nIndex == GWLP_WNDPROC) {
        SetLastError(1413);  // ERROR_INVALID_INDEX
        return 0;
    }
    if (nIndex < 0) return SetWindowLongA(hWnd, nIndex, static_cast<LONG>(dwNewLong));
    return SwapExtra<LONG_PTR>(*w, nIndex, &dwNewLong);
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
    if (Window *top = TopLevelOf(Find(hWnd))) SetActive(top->handle);
    if (previous && Find(previous)) SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && Find(hWnd) && focus == hWnd) SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WINAPI GetFocus(void) { return user::Find(focus) ? focus : nullptr; }
