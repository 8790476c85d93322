// DefWindowProcA: the default handling every window procedure falls back to.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <cstring>
#include <utility>

namespace {

LRESULT CopyText(const std::string &text, WPARAM size, LPARAM buffer)
{
    char *out = reinterpret_cast<char *>(buffer);
    if (!out || size == 0) return 0;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

// Fills the client area with the class background; false when the class has none.
bool EraseWithClassBrush(const user::Window &w, HDC hdc)
{
    uint32_t rgb;
    if (!w.cls || !gdi::BrushColour(w.cls->background, &rgb)) return false;
    SIZE s = user::ClientSize(w);
    gdi::FillRectOnDc(hdc, RECT{0, 0, s.cx, s.cy}, rgb);
    return true;
}

POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Alt or F10 went down and no other key since: its release enters the menu bar.
bool menuKeyAlone = false;

HWND TopLevelHandle(user::Window *w)
{
    user::Window *top = user::TopLevelOf(w);
    return top ? top->handle : nullptr;
}

// The system keys, as Windows' default handling takes them: Alt+F4 closes the top-level
// window, Alt or F10 pressed and released alone enters its menu bar, Alt with a letter opens
// the menu of that mnemonic.
LRESULT SystemKey(user::Window *w, UINT message, WPARAM key, LPARAM data)
{
    const bool alt = (data & (1 << 29)) != 0;
    if (message == WM_SYSKEYDOWN) {
        menuKeyAlone = key == VK_MENU || (key == VK_F10 && !alt);
        if (key == VK_F4 && alt) SendMessageA(TopLevelHandle(w), WM_SYSCOMMAND, SC_CLOSE, 0);
    } else if (message == WM_SYSKEYUP) {
        if ((key == VK_MENU || key == VK_F10) && std::exchange(menuKeyAlone, false))
            SendMessageA(TopLevelHandle(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
    } else if (message == WM_SYSCHAR && alt) {
        SendMessageA(TopLevelHandle(w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(key));
    }
    return 0;
}

}  // namespace

LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    user::Window *w = user::Find(hWnd);
    if (!w) return 0;
    switch (Msg) {
    case WM_NCCREATE: {
        const CREATESTRUCTA *cs = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {  // the proposed window rectangle becomes the client rectangle inside it
        RECT *r = reinterpret_cast<RECT *>(lParam);
        RECT in = user::NonClientInsets(w->style, !user::IsChildWindow(*w) && w->menu);
        if (r) *r = RECT{r->left + in.left, r->top + in.top, r->right - in.right, r->bottom - in.bottom};
        return 0;
    }
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        // A caption shows the new text at once: the status line must be readable while the
        // program works without reading messages.
        if ((w->style & WS_CAPTION) == WS_CAPTION && IsWindowVisible(hWnd)) {
            user::PaintNonClient(hWnd);
            layer::CurrentPresenter().showNow();
        }
        if (user::Window *shown = user::Find(hWnd)) {
            user::MirrorTitle(*shown);
            if (user::TestDeskInUse()) user::TitleShown(*shown);
        }
        return TRUE;
    case WM_NCPAINT: user::PaintNonClient(hWnd); return 0;
    case WM_NCHITTEST: return user::HitTest(*w, PointOf(lParam));
    case WM_NCACTIVATE:  // the caption shows whether the window is the active one
        user::PaintNonClient(hWnd);
        layer::CurrentPresenter().showNow();
        return TRUE;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLOSE)
            user::PressCaptionButton(hWnd, static_cast<int>(wParam));
        else if (wParam == HTVSCROLL)
            user::ClickScrollBar(hWnd, PointOf(lParam));
        else if (wParam == HTMENU)
            user::TrackMenuBar(hWnd, user::MenuTitleAt(*w, PointOf(lParam)));
        return 0;
    case WM_KEYDOWN: menuKeyAlone = false; return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return SystemKey(w, Msg, wParam, lParam);
    case WM_MOUSEWHEEL:  // what a window has no use for, its parent may have
        return user::IsChildWindow(*w) ? SendMessageA(w->parent, Msg, wParam, lParam) : 0;
    case WM_GETDLGCODE: return 0;
    case WM_GETTEXT: return CopyText(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE: DestroyWindow(hWnd); return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hWnd, WM_CLOSE, 0, 0);
        if ((wParam & 0xFFF0) == SC_KEYMENU && w->menu) user::KeyboardMenu(hWnd, static_cast<char>(lParam));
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
