// DefWindowProcA: the default handling every window procedure falls back to.
#include "user.h"
#include "platform/gdi/gdi.h"

#include <cstring>

namespace {

LRESULT CopyText(const std::string &text, WPARAM size, LPARAM buffer) {
    char *out = reinterpret_cast<char *>(buffer);
    if (!out || size == 0) return 0;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Fills the client area with the class background; false when the class has none.
bool EraseWithClassBrush(const user::Window &w, HDC hdc) {
    uint32_t rgb;
    if (!w.cls || !gdi::BrushColour(w.cls->background, &rgb)) return false;
    SIZE s = user::ClientSize(w);
    gdi::FillRectOnDc(hdc, RECT{0, 0, s.cx, s.cy}, rgb);
    return true;
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    user::Window *w = user::Find(hWnd);
    if (!w) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const CREATESTRUCTA *cs = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        user::MirrorTitle(*w);
        if (user::TestDeskInUse()) user::TitleShown(*w);
        return TRUE;
    case WM_GETTEXT: return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return EraseWithClassBrush(*w, reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    default: return 0;
    }
}
