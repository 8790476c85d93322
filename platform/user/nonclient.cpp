// The non-client parts the layer draws for every window: frame, caption with the window's
// text, menu bar and vertical scroll bar, where a point falls on them, and scroll bar clicks.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

#include <algorithm>

namespace user {
namespace {

constexpr int kMinThumb = 8;

// The scroll bar's arrow boxes, or halves of a shorter bar.
int ArrowHeight(const RECT &bar)
{
    return std::min(GetSystemMetrics(SM_CYVSCROLL), static_cast<int>(bar.bottom - bar.top) / 2);
}

bool HasCaption(const Window &w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

SIZE WindowSize(const Window &w) { return SIZE{w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

RECT CaptionBand(const Window &w)
{
    if (!HasCaption(w)) return RECT{0, 0, 0, 0};
    const int frame = FrameWidth(w.style);
    return RECT{frame, frame, WindowSize(w).cx - frame, frame + GetSystemMetrics(SM_CYCAPTION)};
}

// The bar between the client area's right edge and the frame, in window coordinates.
RECT ScrollBand(const Window &w)
{
    if (!(w.style & WS_VSCROLL)) return RECT{0, 0, 0, 0};
    RECT in = NonClientInsets(w.style, !IsChildWindow(w) && w.menu);
    SIZE s = WindowSize(w);
    return RECT{s.cx - in.right, in.top, s.cx - in.right + GetSystemMetrics(SM_CXVSCROLL), s.cy - in.bottom};
}

// The thumb's top and bottom within the bar, from the scroll range, page and position.
struct Thumb {
    int top;
    int bottom;
};
Thumb ThumbOf(const Window &w, const RECT &bar)
{
    const SCROLLINFO &si = w.scroll;
    int arrow = ArrowHeight(bar);
    int track = std::max(0, static_cast<int>(bar.bottom - bar.top) - 2 * arrow);
    int range = std::max(1, si.nMax - si.nMin + 1);
    int page = std::clamp(static_cast<int>(si.nPage), 0, range);
    int size = page > 0 ? std::max(kMinThumb, track * page / range) : kMinThumb;
    size = std::min(size, track);
    int travel = std::max(1, range - std::max(page, 1));
    int top = bar.top + arrow + (track - size) * std::clamp(si.nPos - si.nMin, 0, travel) / travel;
    return Thumb{top, top + size};
}

void ArrowBox(HDC hdc, RECT box, bool up)
{
    DrawEdge(hdc, &box, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    for (int i = 0; i < 4; ++i) {  // a small triangle
        int row = up ? cy - 2 + i : cy + 1 - i;
        RECT line{cx - i, row, cx + i + 1, row + 1};
        FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNTEXT));
    }
}

void PaintScrollBar(HDC hdc, const Window &w)
{
    RECT bar = ScrollBand(w);
    if (gdi::IsEmpty(bar)) return;
    FillRect(hdc, &bar, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
    int arrow = ArrowHeight(bar);
    ArrowBox(hdc, RECT{bar.left, bar.top, bar.right, bar.top + arrow}, true);
    ArrowBox(hdc, RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false);
    // Without anything to scroll the bar shows no thumb, as a disabled bar does.
    if (w.scroll.nMax - w.scroll.nMin + 1 <= static_cast<int>(w.scroll.nPage)) return;
    Thumb t = ThumbOf(w, bar);
    RECT thumb{bar.left, t.top, bar.right, t.bottom};
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

void PaintCaption(HDC hdc, const Window &w)
{
    RECT band = CaptionBand(w);
    if (gdi::IsEmpty(band)) return;
    FillRect(hdc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
    SetTextColor(hdc, GetSysColor(COLOR_CAPTIONTEXT));
    SetBkMode(hdc, TRANSPARENT);
    TextOutA(hdc, band.left + 4, band.top + (band.bottom - band.top - gdi::LineHeight()) / 2, w.text.c_str(),
             static_cast<int>(w.text.size()));
}

// A border is a line; a wider frame a raised edge with rings of the face colour inside it.
void PaintFrame(HDC hdc, RECT r, int width)
{
    if (width == 1) FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
    if (width < 2) return;
    DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT);
    for (int ring = 2; ring < width; ++ring) {
        RECT inside{r.left + ring, r.top + ring, r.right - ring, r.bottom - ring};
        FrameRect(hdc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    }
}

// The position the thumb stands for when its top is at y of the bar (window coordinates).
int PositionAt(const Window &w, const RECT &bar, int y)
{
    const SCROLLINFO &si = w.scroll;
    Thumb t = ThumbOf(w, bar);
    int arrow = ArrowHeight(bar);
    int room = std::max(1, static_cast<int>(bar.bottom - bar.top) - 2 * arrow - (t.bottom - t.top));
    int range = std::max(1, si.nMax - si.nMin + 1 - std::max(static_cast<int>(si.nPage), 1));
    return si.nMin + std::clamp(y - bar.top - arrow, 0, room) * range / room;
}

// The thumb follows the pointer (SB_THUMBTRACK) until the button is released there
// (SB_THUMBPOSITION). grip is where the thumb was taken, below its top.
void DragThumb(HWND hwnd, int grip)
{
    int position = -1;
    for (;;) {
        MSG m;
        if (GetMessageA(&m, nullptr, 0, 0) <= 0) {
            if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
            break;  // a quit, or nothing more will come (a test left the drag so)
        }
        bool moved = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
        bool released = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
        if (!moved && !released) {
            DispatchMessageA(&m);
            continue;
        }
        Window *w = Find(hwnd);
        if (!w) return;
        POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) ClientToScreen(m.hwnd, &p);
        position = PositionAt(*w, ScrollBand(*w), p.y - WindowRectOnScreen(*w).top - grip);
        SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(released ? SB_THUMBPOSITION : SB_THUMBTRACK, position), 0);
        if (released) break;
    }
    if (Find(hwnd) && position >= 0) SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

bool Inside(const RECT &r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

void PaintNonClient(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    w->frameInvalid = false;
    RECT in = NonClientInsets(w->style, !IsChildWindow(*w) && w->menu);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
    HDC hdc = GetWindowDC(hwnd);
    SIZE s = WindowSize(*w);
    RECT whole{0, 0, s.cx, s.cy};
    PaintFrame(hdc, whole, FrameWidth(w->style));
    PaintCaption(hdc, *w);
    RECT menu = MenuBarBand(*w);
    if (!gdi::IsEmpty(menu)) PaintMenuBar(hdc, *w, menu);
    PaintScrollBar(hdc, *w);
    ReleaseDC(hwnd, hdc);
}

RECT MenuBarBand(const Window &w)
{
    if (IsChildWindow(w) || !w.menu || !HasCaption(w)) return RECT{0, 0, 0, 0};
    RECT caption = CaptionBand(w);
    return RECT{caption.left, caption.bottom, caption.right, caption.bottom + GetSystemMetrics(SM_CYMENU)};
}

int HitTest(const Window &w, POINT screen)
{
    RECT r = WindowRectOnScreen(w);
    POINT p{screen.x - r.left, screen.y - r.top};
    SIZE s = WindowSize(w);
    if (p.x < 0 || p.y < 0 || p.x >= s.cx || p.y >= s.cy) return HTNOWHERE;
    RECT in = NonClientInsets(w.style, !IsChildWindow(w) && w.menu);
    if (Inside(RECT{in.left, in.top, s.cx - in.right, s.cy - in.bottom}, p)) return HTCLIENT;
    if (Inside(ScrollBand(w), p)) return HTVSCROLL;
    if (Inside(CaptionBand(w), p)) return HTCAPTION;
    if (Inside(MenuBarBand(w), p)) return HTMENU;
    return HTBORDER;
}

void ClickScrollBar(HWND hwnd, POINT screen)
{
    Window *w = Find(hwnd);
    if (!w) return;
    RECT r = WindowRectOnScreen(*w);
    int y = screen.y - r.top;
    RECT bar = ScrollBand(*w);
    Thumb t = ThumbOf(*w, bar);
    int code;
    int arrow = ArrowHeight(bar);
    if (y < bar.top + arrow)
        code = SB_LINEUP;
    else if (y >= bar.bottom - arrow)
        code = SB_LINEDOWN;
    else if (y < t.top)
        code = SB_PAGEUP;
    else if (y >= t.bottom)
        code = SB_PAGEDOWN;
    else {
        DragThumb(hwnd, y - t.top);
        return;
    }
    SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    if (Find(hwnd)) SendMessageA(hwnd, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

}  // namespace user

using namespace user;

int WINAPI SetScrollInfo(HWND hwnd, int nBar, const SCROLLINFO *lpsi, BOOL redraw)
{
    Window *w = Find(hwnd);
    if (!w || !lpsi || nBar != SB_VERT) return 0;
    SCROLLINFO &si = w->scroll;
    if (lpsi->fMask & SIF_RANGE) {
        si.nMin = lpsi->nMin;
        si.nMax = std::max(lpsi->nMin, lpsi->nMax);
    }
    if (lpsi->fMask & SIF_PAGE) si.nPage = lpsi->nPage;
    if (lpsi->fMask & SIF_POS) si.nPos = lpsi->nPos;
    // The position stays where a whole page still fits, as Windows keeps it.
    int last = std::max(si.nMin, si.nMax - std::max(static_cast<int>(si.nPage), 1) + 1);
    si.nPos = std::clamp(si.nPos, si.nMin, last);
    // As on Windows, a bar with nothing to scroll (an empty range, or a page that holds it all)
    // is taken away and the client area gets its room; one with something to scroll is shown.
    bool needed = si.nMax > si.nMin && (si.nPage == 0 || static_cast<int>(si.nPage) <= si.nMax - si.nMin);
    DWORD style = needed ? w->style | WS_VSCROLL : w->style & ~static_cast<DWORD>(WS_VSCROLL);
    if (style != w->style) {
        w->style = style;
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (redraw) PaintNonClient(hwnd);
    return si.nPos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi)
{
    Window *w = Find(hwnd);
    if (!w || !lpsi || nBar != SB_VERT) return FALSE;
    const SCROLLINFO &si = w->scroll;
    if (lpsi->fMask & SIF_RANGE) {
        lpsi->nMin = si.nMin;
        lpsi->nMax = si.nMax;
    }
    if (lpsi->fMask & SIF_PAGE) lpsi->nPage = si.nPage;
    if (lpsi->fMask & SIF_POS) lpsi->nPos = si.nPos;
    return TRUE;
}
