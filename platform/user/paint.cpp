// Painting: update rectangles, InvalidateRect, ValidateRect, UpdateWindow, BeginPaint, GetDC.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <algorithm>

namespace user {

// The update area is kept as one rectangle, the bounding box of all that was invalidated.
void InvalidateClient(Window &w, const RECT *rect, bool erase)
{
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

void ExposeScreenArea(const RECT &screenRect, HWND gone)
{
    for (Window *w : AllWindows()) {
        if (w->handle == gone || w->destroying || !IsWindowVisible(w->handle)) continue;
        POINT o = ClientOriginOnScreen(*w);
        RECT local{screenRect.left - o.x, screenRect.top - o.y, screenRect.right - o.x, screenRect.bottom - o.y};
        InvalidateClient(*w, &local, true);
        if (!gdi::IsEmpty(gdi::Intersect(WindowRectOnScreen(*w), screenRect))) w->frameInvalid = true;
    }
}

void InvalidateWithChildren(Window &w, const RECT *rect, bool erase)
{
    InvalidateClient(w, rect, erase);
    InvalidateChildrenUnder(w, rect, erase);
}

void InvalidateChildrenUnder(Window &w, const RECT *rect, bool erase)
{
    POINT p = ClientOriginOnScreen(w);
    for (HWND child : w.children) {
        Window *c = Find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        if (!rect) {
            c->frameInvalid = true;
            InvalidateWithChildren(*c, nullptr, erase);
            continue;
        }
        RECT onScreen{rect->left + p.x, rect->top + p.y, rect->right + p.x, rect->bottom + p.y};
        if (gdi::IsEmpty(gdi::Intersect(WindowRectOnScreen(*c), onScreen))) continue;
        c->frameInvalid = true;
        POINT o = ClientOriginOnScreen(*c);
        RECT local{onScreen.left - o.x, onScreen.top - o.y, onScreen.right - o.x, onScreen.bottom - o.y};
        InvalidateWithChildren(*c, &local, erase);
    }
}

void ExposeWindowArea(HWND topLevel, const RECT &screenRect)
{
    Window *w = Find(topLevel);
    if (!w) return;
    if (!gdi::IsEmpty(gdi::Intersect(WindowRectOnScreen(*w), screenRect))) w->frameInvalid = true;
    POINT o = ClientOriginOnScreen(*w);
    RECT local{screenRect.left - o.x, screenRect.top - o.y, screenRect.right - o.x, screenRect.bottom - o.y};
    InvalidateWithChildren(*w, &local, true);
}

}  // namespace user

using namespace user;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT *lpRect, BOOL bErase)
{
    if (!hWnd) {  // the whole desktop
        for (Window *w : AllWindows()) {
            InvalidateClient(*w, nullptr, bErase != FALSE);
            w->frameInvalid = true;
        }
        return TRUE;
    }
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    InvalidateWithChildren(*w, lpRect, bErase != FALSE);
    return TRUE;
}

// A rectangle validates the update area only when it covers all of it (the area is one rectangle).
BOOL WINAPI ValidateRect(HWND hWnd, const RECT *lpRect)
{
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!lpRect || (lpRect->left <= w->update.left && lpRect->top <= w->update.top &&
                    lpRect->right >= w->update.right && lpRect->bottom >= w->update.bottom)) {
        w->updatePending = false;
        w->eraseNeeded = false;
        if (w->frameInvalid) PaintNonClient(hWnd);  // what BeginPaint would have done
    }
    return TRUE;
}

namespace {

void PaintNowWithChildren(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    if (w->updatePending || w->frameInvalid) SendMessageA(hwnd, WM_PAINT, 0, 0);
    // A window that handled WM_PAINT without BeginPaint still has its frame to paint.
    if (Window *again = Find(hwnd); again && again->frameInvalid) PaintNonClient(hwnd);
    if (Window *again = Find(hwnd)) {
        std::vector<HWND> children = again->children;
        for (HWND child : children)
            PaintNowWithChildren(child);
    }
}

}  // namespace

// The window and its children are painted now, and the display shows them before this returns.
BOOL WINAPI UpdateWindow(HWND hWnd)
{
    if (!Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    PaintNowWithChildren(hWnd);
    layer::CurrentPresenter().showNow();
    return TRUE;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint)
{
    Window *w = Find(hWnd);
    if (!w || !lpPaint) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    *lpPaint = PAINTSTRUCT{};
    // Drawing is clipped to what was invalid; with nothing invalid it draws nothing.
    RECT area = w->updatePending ? w->update : RECT{0, 0, 0, 0};
    bool erase = w->updatePending && w->eraseNeeded;
    if (w->frameInvalid) SendMessageA(hWnd, WM_NCPAINT, 1, 0);
    w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    w->frameInvalid = false;
    w->updatePending = false;
    w->eraseNeeded = false;
    // What the window paints now covers its children there, frames included (a child that drew
    // its frame since, a list box its scroll bar, would lose it): they paint again after it.
    if (!gdi::IsEmpty(area)) InvalidateChildrenUnder(*w, &area, true);
    HDC hdc = gdi::CreateWindowDc(hWnd, &area);
    lpPaint->hdc = hdc;
    lpPaint->rcPaint = area;
    if (erase) lpPaint->fErase = SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT *lpPaint)
{
    (void)hWnd;
    // EndPaint succeeds always, as on Windows, even for a DC already gone.
    if (lpPaint) (void)gdi::FreeDc(lpPaint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND hWnd)
{
    if (hWnd && !Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return gdi::CreateWindowDc(hWnd, nullptr);
}

// A DC over the whole window, non-client parts included, from its top left corner.
HDC WINAPI GetWindowDC(HWND hWnd)
{
    if (!Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return gdi::CreateWindowDc(hWnd, nullptr, true);
}

int WINAPI ReleaseDC(HWND hWnd, HDC hDC)
{
    (void)hWnd;
    return gdi::FreeDc(hDC) ? 1 : 0;
}
