// Menus: the menu bar drawn in the window's non-client area, pop-up menus as windows of the
// class "#32768", and the loop that works them by mouse and keyboard until an item is chosen
// (WM_COMMAND posted to the window) or the menus are left.
#include "user.h"
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <algorithm>
#include <map>

namespace user {
namespace {

constexpr int kTitleGap = 12;
constexpr int kSeparatorHeight = 8;
constexpr int kTextIndent = 18;
constexpr int kSubmenuMark = 16;

// Menu texts without their '&' markers.
std::string Plain(const char *text) {
    std::string out;
    for (const char *p = text; p && *p; ++p)
        if (*p != '&') out += *p;
    return out;
}

int ItemHeight(const layer::ResMenuItem &item) { return item.text ? gdi::LineHeight() + 4 : kSeparatorHeight; }

// The title whose pop-up is open on each window's menu bar; -1 for none.
std::map<HWND, int> openTitles;

// A pop-up menu window: its items and the one under the highlight (-1 for none).
struct PopupState {
    const layer::ResMenuItem *items = nullptr;
    int count = 0;
    int highlight = -1;
};
std::map<HWND, PopupState> popups;

int OpenTitle(HWND hwnd) {
    auto found = openTitles.find(hwnd);
    return found == openTitles.end() ? -1 : found->second;
}

// The left edge of each title in window coordinates, and one past the last.
std::vector<int> TitleEdges(const layer::ResMenu &menu, const RECT &band) {
    std::vector<int> edges{band.left + 4};
    for (int i = 0; i < menu.itemCount; ++i)
        edges.push_back(edges.back() + gdi::TextWidth(Plain(menu.items[i].text)) + kTitleGap);
    return edges;
}

// Item index at y of a pop-up's client area; -1 for none or a separator.
int ItemAt(const PopupState &p, int y) {
    int top = 1;
    for (int i = 0; i < p.count; ++i) {
        int h = ItemHeight(p.items[i]);
        if (y >= top && y < top + h) return p.items[i].text ? i : -1;
        top += h;
    }
    return -1;
}

int ItemTop(const PopupState &p, int index) {
    int top = 1;
    for (int i = 0; i < index; ++i) top += ItemHeight(p.items[i]);
    return top;
}

void PaintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const PopupState &p = popups[hwnd];
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < p.count; ++i) {
        const layer::ResMenuItem &item = p.items[i];
        int top = ItemTop(p, i);
        RECT row{1, top, client.right - 1, top + ItemHeight(item)};
        if (!item.text) {
            RECT line{4, top + kSeparatorHeight / 2 - 1, client.right - 4, top + kSeparatorHeight / 2};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            line = RECT{line.left, line.bottom, line.right, line.bottom + 1};
            FillRect(hdc, &line, GetSysColorBrush(COLOR_BTNHIGHLIGHT));
            continue;
        }
        bool lit = i == p.highlight;
        if (lit) FillRect(hdc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF ink = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        SetTextColor(hdc, ink);
        std::string text = Plain(item.text);
        TextOutA(hdc, kTextIndent, top + 2, text.c_str(), static_cast<int>(text.size()));
        if (item.popupItems) {  // the mark of a cascading menu: a small triangle pointing right
            int x = client.right - kSubmenuMark + 4, cy = top + ItemHeight(item) / 2;
            for (int k = 0; k < 4; ++k) {
                RECT mark{x + k, cy - 3 + k, x + k + 1, cy + 4 - k};
                FillRect(hdc, &mark, lit ? GetSysColorBrush(COLOR_HIGHLIGHTTEXT) : GetSysColorBrush(COLOR_MENUTEXT));
            }
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: PaintPopup(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills it all
    case WM_NCDESTROY: popups.erase(hwnd); break;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// The menus open while the loop runs: the bar's title and the pop-ups, outermost first.
struct Tracking {
    HWND window = nullptr;
    const layer::ResMenu *bar = nullptr;
    int title = -1;
    std::vector<HWND> open;
    int chosen = 0;  // the command chosen
    bool done = false;
};

void RepaintBar(HWND hwnd) {
    if (Find(hwnd)) PaintNonClient(hwnd);
    layer::CurrentPresenter().showNow();
}

HWND OpenPopup(HWND owner, const layer::ResMenuItem *items, int count, POINT at) {
    int width = 0, height = 2;
    for (int i = 0; i < count; ++i) {
        width = std::max(width, gdi::TextWidth(Plain(items[i].text)));
        height += ItemHeight(items[i]);
    }
    width += kTextIndent + kSubmenuMark + 12;
    HWND popup = CreateWindowExA(0, "#32768", "", WS_POPUP | WS_BORDER, at.x, at.y, width, height, owner, nullptr,
                                 nullptr, nullptr);
    if (!popup) return nullptr;
    popups[popup] = PopupState{items, count, -1};
    ShowWindow(popup, SW_SHOW);
    UpdateWindow(popup);
    return popup;
}

void CloseFrom(Tracking &t, size_t depth) {
    while (t.open.size() > depth) {
        DestroyWindow(t.open.back());
        t.open.pop_back();
    }
}

void Highlight(HWND popup, int index) {
    PopupState &p = popups[popup];
    if (p.highlight == index) return;
    p.highlight = index;
    InvalidateRect(popup, nullptr, TRUE);
    UpdateWindow(popup);
}

void OpenBarTitle(Tracking &t, int title) {
    CloseFrom(t, 0);
    t.title = title;
    openTitles[t.window] = title;
    RepaintBar(t.window);
    Window *w = Find(t.window);
    const layer::ResMenuItem &item = t.bar->items[title];
    if (!w || !item.popupItems) return;
    RECT band = MenuBarBand(*w);
    RECT r = WindowRectOnScreen(*w);
    std::vector<int> edges = TitleEdges(*t.bar, band);
    POINT at{r.left + edges[static_cast<size_t>(title)], r.top + band.bottom};
    if (HWND popup = OpenPopup(t.window, item.popupItems, item.popupCount, at)) t.open.push_back(popup);
}

// Opens the cascade of item index of the pop-up at depth, to its right.
void OpenCascade(Tracking &t, size_t depth, int index) {
    CloseFrom(t, depth + 1);
    HWND parent = t.open[depth];
    const PopupState &p = popups[parent];
    const layer::ResMenuItem &item = p.items[index];
    if (!item.popupItems) return;
    Window *pw = Find(parent);
    RECT r = WindowRectOnScreen(*pw);
    POINT at{r.right - 2, r.top + ItemTop(p, index)};
    if (HWND popup = OpenPopup(t.window, item.popupItems, item.popupCount, at)) t.open.push_back(popup);
}

// The next item of the pop-up that can be chosen, step +1 or -1, going round.
int NextItem(const PopupState &p, int from, int step) {
    for (int k = 1; k <= p.count; ++k) {
        int i = ((from + step * k) % p.count + p.count) % p.count;
        if (p.items[i].text) return i;
    }
    return -1;
}

void Choose(Tracking &t, size_t depth, int index) {
    const layer::ResMenuItem &item = popups[t.open[depth]].items[index];
    if (item.popupItems) {
        OpenCascade(t, depth, index);
        if (t.open.size() > depth + 1) Highlight(t.open.back(), NextItem(popups[t.open.back()], -1, 1));
        return;
    }
    t.chosen = item.id;
    t.done = true;
}

void Pointer(Tracking &t, UINT message, POINT screen) {
    bool press = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN;
    bool release = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    for (size_t depth = t.open.size(); depth-- > 0;) {
        Window *pw = Find(t.open[depth]);
        if (!pw || HitTest(*pw, screen) == HTNOWHERE) continue;
        POINT local = screen;
        ScreenToClient(t.open[depth], &local);
        int index = ItemAt(popups[t.open[depth]], local.y);
        if (index < 0) return;
        Highlight(t.open[depth], index);
        const layer::ResMenuItem &item = popups[t.open[depth]].items[index];
        if (item.popupItems) OpenCascade(t, depth, index);
        else CloseFrom(t, depth + 1);
        if ((press || release) && !item.popupItems) Choose(t, depth, index);
        return;
    }
    Window *w = Find(t.window);
    int title = w ? MenuTitleAt(*w, screen) : -1;
    if (title >= 0) {
        if (title != t.title) OpenBarTitle(t, title);
        else if (press && !t.open.empty()) t.done = true;  // a second click on the open title closes it
        return;
    }
    if (press) t.done = true;  // a click anywhere else leaves the menus
}

void Key(Tracking &t, int key) {
    if (t.open.empty()) {
        if (key == VK_ESCAPE) t.done = true;
        return;
    }
    size_t depth = t.open.size() - 1;
    HWND popup = t.open[depth];
    PopupState &p = popups[popup];
    int count = t.bar->itemCount;
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        // From no highlight, Down takes the first item and Up the last.
        int from = p.highlight >= 0 ? p.highlight : key == VK_DOWN ? -1 : p.count;
        Highlight(popup, NextItem(p, from, key == VK_DOWN ? 1 : -1));
        break;
    }
    case VK_RIGHT:
        if (p.highlight >= 0 && p.items[p.highlight].popupItems) Choose(t, depth, p.highlight);
        else OpenBarTitle(t, (t.title + 1) % count);
        break;
    case VK_LEFT:
        if (depth > 0) CloseFrom(t, depth);
        else OpenBarTitle(t, (t.title + count - 1) % count);
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (p.highlight >= 0) Choose(t, depth, p.highlight);
        break;
    case VK_ESCAPE:
    case VK_F10:
        if (depth > 0 && key == VK_ESCAPE) CloseFrom(t, depth);
        else t.done = true;
        break;
    default: break;
    }
}

bool IsPointerMessage(UINT m) {
    return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_NCMOUSEMOVE ||
           m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONUP;
}

POINT ScreenPointOf(const MSG &m) {
    POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP) ClientToScreen(m.hwnd, &p);
    return p;
}

}  // namespace

void RegisterMenuClass() {
    WNDCLASSA popup{};
    popup.lpfnWndProc = PopupMenuProc;
    popup.lpszClassName = "#32768";
    RegisterClassA(&popup);
}

void PaintMenuBar(HDC hdc, const Window &w, const RECT &band) {
    FillRect(hdc, &band, GetSysColorBrush(COLOR_MENU));
    const layer::ResMenu *menu = FindMenu(w.menu);
    if (!menu) return;
    std::vector<int> edges = TitleEdges(*menu, band);
    int open = OpenTitle(w.handle);
    SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < menu->itemCount; ++i) {
        RECT title{edges[static_cast<size_t>(i)] - 2, band.top + 1, edges[static_cast<size_t>(i) + 1] - kTitleGap + 4,
                   band.bottom - 1};
        if (i == open) FillRect(hdc, &title, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(hdc, GetSysColor(i == open ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        std::string text = Plain(menu->items[i].text);
        TextOutA(hdc, edges[static_cast<size_t>(i)], band.top + (band.bottom - band.top - gdi::LineHeight()) / 2,
                 text.c_str(), static_cast<int>(text.size()));
    }
}

int MenuTitleAt(const Window &w, POINT screen) {
    const layer::ResMenu *menu = FindMenu(w.menu);
    RECT band = MenuBarBand(w);
    RECT r = WindowRectOnScreen(w);
    int x = screen.x - r.left, y = screen.y - r.top;
    if (!menu || y < band.top || y >= band.bottom) return -1;
    std::vector<int> edges = TitleEdges(*menu, band);
    for (int i = 0; i < menu->itemCount; ++i)
        if (x >= edges[static_cast<size_t>(i)] && x < edges[static_cast<size_t>(i) + 1]) return i;
    return -1;
}

void TrackMenuBar(HWND hwnd, int title) {
    Window *w = Find(hwnd);
    const layer::ResMenu *bar = w ? FindMenu(w->menu) : nullptr;
    if (!bar || title < 0 || title >= bar->itemCount || OpenTitle(hwnd) >= 0) return;
    Tracking t;
    t.window = hwnd;
    t.bar = bar;
    OpenBarTitle(t, title);
    while (!t.done && Find(hwnd)) {
        MSG m;
        BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));  // left for the caller's loop
        if (got <= 0) break;  // a quit, or nothing more will come (a test left the menus so)
        if (IsPointerMessage(m.message)) Pointer(t, m.message, ScreenPointOf(m));
        else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) Key(t, static_cast<int>(m.wParam));
        else if (m.message != WM_KEYUP && m.message != WM_CHAR && m.message != WM_SYSKEYUP) DispatchMessageA(&m);
    }
    CloseFrom(t, 0);
    openTitles.erase(hwnd);
    RepaintBar(hwnd);
    if (t.chosen && Find(hwnd)) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
}

}  // namespace user
