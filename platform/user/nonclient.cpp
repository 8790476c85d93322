// The non-client parts the layer draws for every window: the 3D frame, the caption with the
// system-menu icon, the window's text and the close box, the menu bar and the vertical scroll
// bar; where a point falls on them; clicks on the close box and the scroll bar.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <algorithm>

namespace user {
namespace {

constexpr int kMinThumb = 8;
constexpr int kCaptionButtonWidth = 16;  // the close box, inside the caption's 18 pixels
constexpr int kCaptionButtonHeight = 14;
constexpr int kSmallIcon = 16;

// The scroll bar's arrow boxes, or halves of a shorter bar.
int ArrowHeight(const RECT &bar)
{
    return std::min(GetSystemMetrics(SM_CYVSCROLL), static_cast<int>(bar.bottom - bar.top) / 2);
}

bool HasCaption(const Window &w) { return (w.style & WS_CAPTION) == WS_CAPTION; }

SIZE WindowSize(const Window &w) { return SIZE{w.rect.right - w.rect.left, w.rect.bottom - w.rect.top}; }

int Frame(const Window &w) { return FrameWidth(w.style, w.exStyle); }

// The caption's coloured band, in window coordinates: inside the frame, one line short of the
// caption's height (the line under it is the face colour).
RECT CaptionBand(const Window &w)
{
    if (!HasCaption(w)) return RECT{0, 0, 0, 0};
    int f = Frame(w);
    return RECT{f, f, WindowSize(w).cx - f, f + GetSystemMetrics(SM_CYCAPTION) - 1};
}

RECT CloseBox(const Window &w)
{
    if (!HasCaption(w) || !(w.style & WS_SYSMENU)) return RECT{0, 0, 0, 0};
    RECT band = CaptionBand(w);
    int top = band.top + (band.bottom - band.top - kCaptionButtonHeight) / 2;
    return RECT{band.right - 2 - kCaptionButtonWidth, top, band.right - 2, top + kCaptionButtonHeight};
}

// The system-menu icon: the class icon of a window with a system menu and no dialog frame (a
// dialog's caption shows none, as on Windows).
HICON CaptionIcon(const Window &w)
{
    if (!HasCaption(w) || !(w.style & WS_SYSMENU) || (w.exStyle & WS_EX_DLGMODALFRAME) || !w.cls) return nullptr;
    return w.cls->icon;
}

RECT IconBox(const Window &w)
{
    if (!CaptionIcon(w)) return RECT{0, 0, 0, 0};
    RECT band = CaptionBand(w);
    int top = band.top + (band.bottom - band.top - kSmallIcon) / 2;
    return RECT{band.left + 1, top, band.left + 1 + kSmallIcon, top + kSmallIcon};
}

// The bar between the client area's right edge and the frame, in window coordinates.
RECT ScrollBand(const Window &w)
{
    if (!(w.style & WS_VSCROLL)) return RECT{0, 0, 0, 0};
    RECT in = NonClientInsets(w);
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
    // The classic trough: white and the face colour in a checker, one pixel each.
    gdi::FillCheckerOnDc(hdc, bar, 0xFFFFFF, 0xC0C0C0);
    int arrow = ArrowHeight(bar);
    ArrowBox(hdc, RECT{bar.left, bar.top, bar.right, bar.top + arrow}, true);
    ArrowBox(hdc, RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom}, false);
    // Without anything to scroll the bar shows no thumb, as a disabled bar does.
    if (w.scroll.nMax - w.scroll.nMin + 1 <= static_cast<int>(w.scroll.nPage)) return;
    Thumb t = ThumbOf(w, bar);
    RECT thumb{bar.left, t.top, bar.right, t.bottom};
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// A cross of two diagonals two pixels thick, as the close box shows it.
void CloseMark(HDC hdc, const RECT &box, int shift)
{
    int left = (box.left + box.right) / 2 - 4 + shift, top = (box.top + box.bottom) / 2 - 3 + shift;
    for (int i = 0; i < 7; ++i) {
        RECT down{left + i, top + i, left + i + 2, top + i + 1};
        RECT up{left + 6 - i, top + i, left + 8 - i, top + i + 1};
        FillRect(hdc, &down, GetSysColorBrush(COLOR_BTNTEXT));
        FillRect(hdc, &up, GetSysColorBrush(COLOR_BTNTEXT));
    }
}

void PaintCloseBox(HDC hdc, const Window &w, bool pushed)
{
    RECT box = CloseBox(w);
    if (gdi::IsEmpty(box)) return;
    DrawEdge(hdc, &box, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | (pushed ? 0 : BF_SOFT));
    CloseMark(hdc, box, pushed ? 1 : 0);
}

// The active window's caption is navy, the others grey, as in the classic scheme.
void PaintCaption(HDC hdc, const Window &w)
{
    RECT band = CaptionBand(w);
    if (gdi::IsEmpty(band)) return;
    bool active = IsActiveWindow(w.handle);
    FillRect(hdc, &band, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    RECT line{band.left, band.bottom, band.right, band.bottom + 1};
    FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNFACE));
    int textLeft = band.left + 4;
    if (HICON icon = CaptionIcon(w)) {
        RECT box = IconBox(w);
        DrawSmallIcon(hdc, box.left, box.top, icon);
        textLeft = box.right + 2;
    }
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetBkMode(hdc, TRANSPARENT);
    HGDIOBJ old = SelectObject(hdc, gdi::CaptionFont());
    TextOutA(hdc, textLeft, band.top + (band.bottom - band.top - gdi::LineHeight()) / 2, w.text.c_str(),
             static_cast<int>(w.text.size()));
    SelectObject(hdc, old);
    PaintCloseBox(hdc, w, false);
}

// The frame: a raised edge with the face colour inside it for a dialog or sizing frame, a
// black line for a border; a client edge sunken within.
void PaintFrame(HDC hdc, const Window &w)
{
    SIZE s = WindowSize(w);
    RECT r{0, 0, s.cx, s.cy};
    int frame = Frame(w);
    if (frame > 1) {
        DrawEdge(hdc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        for (int ring = 2; ring < frame; ++ring) {
            FrameRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
            r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
        }
    } else if (frame == 1) {
        FrameRect(hdc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (!(w.exStyle & WS_EX_CLIENTEDGE)) return;
    // Below the caption and the menu bar, round the client area and its scroll bar.
    RECT edge{frame, NonClientInsets(w).top - GetSystemMetrics(SM_CXEDGE), s.cx - frame, s.cy - frame};
    DrawEdge(hdc, &edge, EDGE_SUNKEN, BF_RECT);
}

// One turn of a drag that the layer follows itself, with the button held on a part of a frame.
enum class DragStep { Ended, Dispatched, Moved, Released };

// Takes the next message: a pointer move or the button's release gives its point on the screen;
// any other message is dispatched. Ended: a quit (put back for the program's loop) or nothing
// more will come (a test left the drag so).
DragStep NextDragStep(POINT *screen)
{
    MSG m;
    if (GetMessageA(&m, nullptr, 0, 0) <= 0) {
        if (m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
        return DragStep::Ended;
    }
    const bool moved = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
    const bool released = m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP;
    if (!moved && !released) {
        DispatchMessageA(&m);
        return DragStep::Dispatched;
    }
    *screen = ScreenPointOf(m);
    return released ? DragStep::Released : DragStep::Moved;
}

// The close box pressed: pushed while the pointer is on it, SC_CLOSE when released there.
void TrackCloseBox(HWND hwnd)
{
    bool inside = true;
    for (;;) {
        Window *w = Find(hwnd);
        if (!w) return;
        HDC hdc = GetWindowDC(hwnd);
        PaintCloseBox(hdc, *w, inside);
        ReleaseDC(hwnd, hdc);
        layer::CurrentPresenter().showNow();
        POINT p;
        const DragStep step = NextDragStep(&p);
        if (step == DragStep::Ended) return;
        if (step == DragStep::Dispatched) continue;
        w = Find(hwnd);
        if (!w) return;
        inside = HitTest(*w, p) == HTCLOSE;
        if (step != DragStep::Released) continue;
        HDC dc = GetWindowDC(hwnd);
        PaintCloseBox(dc, *w, false);
        ReleaseDC(hwnd, dc);
        if (inside) SendMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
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
        POINT p;
        const DragStep step = NextDragStep(&p);
        if (step == DragStep::Ended) break;
        if (step == DragStep::Dispatched) continue;
        const bool released = step == DragStep::Released;
        Window *w = Find(hwnd);
        if (!w) return;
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
    RECT in = NonClientInsets(*w);
    if (in.left == 0 && in.top == 0 && in.right == 0 && in.bottom == 0) return;
    HDC hdc = GetWindowDC(hwnd);
    PaintFrame(hdc, *w);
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
    int top = caption.bottom + 1;
    return RECT{caption.left, top, caption.right, top + GetSystemMetrics(SM_CYMENU)};
}

int HitTest(const Window &w, POINT screen)
{
    RECT r = WindowRectOnScreen(w);
    POINT p{screen.x - r.left, screen.y - r.top};
    SIZE s = WindowSize(w);
    if (p.x < 0 || p.y < 0 || p.x >= s.cx || p.y >= s.cy) return HTNOWHERE;
    RECT in = NonClientInsets(w);
    if (Inside(RECT{in.left, in.top, s.cx - in.right, s.cy - in.bottom}, p)) return HTCLIENT;
    if (Inside(ScrollBand(w), p)) return HTVSCROLL;
    if (Inside(CloseBox(w), p)) return HTCLOSE;
    if (Inside(IconBox(w), p)) return HTSYSMENU;
    if (Inside(CaptionBand(w), p)) return HTCAPTION;
    if (Inside(MenuBarBand(w), p)) return HTMENU;
    return HTBORDER;
}

void PressCaptionButton(HWND hwnd, int hit)
{
    if (hit == HTCLOSE) TrackCloseBox(hwnd);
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
