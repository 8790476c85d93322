// Painting: update rectangles, InvalidateRect, ValidateRect, UpdateWindow, BeginPaint, GetDC.
#include "user.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace user {

// The update area is kept as one rectangle, the bounding box of all that was invalidated.
void InvalidateClient(Window &w, const RECT *rect, bool erase) {
    SIZE s = ClientSize(w);
    RECT client{0, 0, s.cx, s.cy};
    RECT r = rect ? gdi::Intersect(*rect, client) : client;
    if (gdi::IsEmpty(r)) return;
    if (w.updatePending) {
        r = RECT{std::min(r.left, w.update.left), std::min(r.top, w.update.top), std::max(r.right, w.update.right),
                 std::max(r.bottom, w.update.bottom)};
    }
    w.update = r;
    w.updatePending = true;
    w.eraseNeeded = w.eraseNeeded || erase;
}

void ExposeScreenArea(const RECT &screenRect, HWND gone) {
    for (Window *w : AllWindows()) {
        if (w->handle == gone || w->destroying || !IsWindowVisible(w->handle)) continue;
        POINT o = ClientOriginOnScreen(*w);
        RECT local{screenRect.left - o.x, screenRect.top - o.y, screenRect.right - o.x, screenRect.bottom - o.y};
        InvalidateClient(*w, &local, true);
    }
}

}  // namespace user

using namespace user;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase) {
    if (!hWnd) {  // the whole desktop
        for (Window *w : AllWindows()) InvalidateClient(*w, nullptr, bErase != FALSE);
        return TRUE;
    }
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateClient(*w, lpRect, bErase != FALSE);
    return TRUE;
}

// A rectangle validates the update area only when it covers all of it (the area is one rectangle).
BOOL WINAPI ValidateRect(HWND hWnd, const RECT *lpRect) {
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!lpRect || (lpRect->left <= w->update.left && lpRect->top <= w->update.top &&
                    lpRect->right >= w->update.right && lpRect->bottom >= w->update.bottom)) {
        w->updatePending = false;
        w->eraseNeeded = false;
    }
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->updatePending && IsWindowVisible(hWnd)) SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    Window *w = Find(hWnd);
    if (!w || !lpPaint) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    *lpPaint = PAINTSTRUCT{};
    // Drawing is clipped to what was invalid; with nothing invalid it draws nothing.
    RECT area = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->updatePending && w->eraseNeeded;
    w->updatePending = false;
    w->eraseNeeded = false;
    HDC hdc = gdi::CreateWindowDc(hWnd, &area);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = area;
    if (erase) lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint) {
    (void)hWnd;
    if (lpPaint) gdi::FreeDc(lpPaint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd) {
    if (hWnd && !Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return gdi::CreateWindowDc(hWnd, nullptr);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC) {
    (void)hWnd;
    return gdi::FreeDc(hDC) ? 1 : 0;
}
