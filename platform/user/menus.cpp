// Menus: the menu bar drawn in the window's non-client area and the loop that works the bar
// and its pop-ups by mouse and keyboard until an item is chosen (WM_COMMAND posted to the
// window) or the menus are left. As on Windows, a menu opened by a key has its first item
// highlighted, letters choose by the mnemonics ('&'), and from the keyboard the bar can be
// highlighted with no menu open (F10, Alt).
#include "platform/user/popupmenu.h"
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <cctype>
#include <map>

namespace user {
namespace {

constexpr int kTitleGap = 12;

// The title whose pop-up is open on each window's menu bar; -1 for none.
std::map<HWND, int> openTitles;

int OpenTitle(HWND hwnd)
{
    auto found = openTitles.find(hwnd);
    return found == openTitles.end() ? -1 : found->second;
}

// The left edge of each title in window coordinates, and one past the last.
std::vector<int> TitleEdges(const layer::ResMenu &menu, const RECT &band)
{
    std::vector<int> edges{band.left + 4};
    for (int i = 0; i < menu.itemCount; ++i)
        edges.push_back(edges.back() + gdi::TextWidth(MenuText(menu.items[i].text)) + kTitleGap);
    return edges;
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

void RepaintBar(HWND hwnd)
{
    if (Find(hwnd)) PaintNonClient(hwnd);
    layer::CurrentPresenter().showNow();
}

void CloseFrom(Tracking &t, size_t depth)
{
    while (t.open.size() > depth) {
        DestroyWindow(t.open.back());
        t.open.pop_back();
    }
}

// The bar's title highlighted, with no menu open under it.
void HighlightBarTitle(Tracking &t, int title)
{
    CloseFrom(t, 0);
    t.title = title;
    openTitles[t.window] = title;
    RepaintBar(t.window);
}

void OpenBarTitle(Tracking &t, int title)
{
    HighlightBarTitle(t, title);
    Window *w = Find(t.window);
    const layer::ResMenuItem &item = t.bar->items[title];
    if (!w || !item.popupItems) return;
    RECT band = MenuBarBand(*w);
    RECT r = WindowRectOnScreen(*w);
    std::vector<int> edges = TitleEdges(*t.bar, band);
    POINT at{r.left + edges[static_cast<size_t>(title)], r.top + band.bottom};
    if (HWND popup = OpenPopupMenu(t.window, item.popupItems, item.popupCount, at)) t.open.push_back(popup);
}

// Opens the cascade of item index of the pop-up at depth, to its right.
void OpenCascade(Tracking &t, size_t depth, int index)
{
    CloseFrom(t, depth + 1);
    HWND parent = t.open[depth];
    const PopupState &p = PopupOf(parent);
    const layer::ResMenuItem &item = p.items[index];
    if (!item.popupItems) return;
    Window *pw = Find(parent);
    RECT r = WindowRectOnScreen(*pw);
    POINT at{r.right - 2, r.top + PopupItemTop(p, index)};
    if (HWND popup = OpenPopupMenu(t.window, item.popupItems, item.popupCount, at)) t.open.push_back(popup);
}

// Opened from the keyboard: the first item (or, going up, the last) is highlighted.
void OpenBarTitleByKey(Tracking &t, int title, int step = 1)
{
    OpenBarTitle(t, title);
    if (t.open.empty()) return;
    const PopupState &p = PopupOf(t.open.back());
    HighlightPopupItem(t.open.back(), NextPopupItem(p, step > 0 ? -1 : p.count, step));
}

// The character a letter or digit key types, upper-cased; 0 for any other key.
char KeyLetter(int key)
{
    if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return static_cast<char>(key);
    return 0;
}

void Choose(Tracking &t, size_t depth, int index)
{
    const layer::ResMenuItem &item = PopupOf(t.open[depth]).items[index];
    if (item.popupItems) {
        OpenCascade(t, depth, index);
        if (t.open.size() > depth + 1) HighlightPopupItem(t.open.back(), NextPopupItem(PopupOf(t.open.back()), -1, 1));
        return;
    }
    t.chosen = item.id;
    t.done = true;
}

void Pointer(Tracking &t, UINT message, POINT screen)
{
    bool press = message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN;
    bool release = message == WM_LBUTTONUP || message == WM_NCLBUTTONUP;
    for (size_t depth = t.open.size(); depth-- > 0;) {
        Window *pw = Find(t.open[depth]);
        if (!pw || HitTest(*pw, screen) == HTNOWHERE) continue;
        POINT local = screen;
        ScreenToClient(t.open[depth], &local);
        int index = PopupItemAt(PopupOf(t.open[depth]), local.y);
        if (index < 0) return;
        HighlightPopupItem(t.open[depth], index);
        const layer::ResMenuItem &item = PopupOf(t.open[depth]).items[index];
        if (item.popupItems)
            OpenCascade(t, depth, index);
        else
            CloseFrom(t, depth + 1);
        if ((press || release) && !item.popupItems) Choose(t, depth, index);
        return;
    }
    Window *w = Find(t.window);
    int title = w ? MenuTitleAt(*w, screen) : -1;
    if (title >= 0) {
        if (press && title == t.title && !t.open.empty())
            t.done = true;  // a second click on the open title closes it
        else if (press || (title != t.title && !t.open.empty()))
            OpenBarTitle(t, title);
        else if (title != t.title)
            HighlightBarTitle(t, title);  // the bar entered by keys: the pointer moves its highlight
        return;
    }
    if (press) t.done = true;  // a click anywhere else leaves the menus
}

// The bar highlighted with no menu open: the arrows move along it, Down, Up and Enter open the
// highlighted menu, a letter the menu of that mnemonic; Escape, F10 and Alt leave.
void BarKey(Tracking &t, int key)
{
    int count = t.bar->itemCount;
    switch (key) {
    case VK_LEFT: HighlightBarTitle(t, (t.title + count - 1) % count); break;
    case VK_RIGHT: HighlightBarTitle(t, (t.title + 1) % count); break;
    case VK_DOWN:
    case VK_RETURN:
    case VK_SPACE: OpenBarTitleByKey(t, t.title); break;
    case VK_UP: OpenBarTitleByKey(t, t.title, -1); break;
    case VK_ESCAPE:
    case VK_F10:
    case VK_MENU: t.done = true; break;
    default:
        if (int title = MnemonicItem(t.bar->items, count, KeyLetter(key)); title >= 0) OpenBarTitleByKey(t, title);
        break;
    }
}

void Key(Tracking &t, int key)
{
    if (t.open.empty()) {
        BarKey(t, key);
        return;
    }
    size_t depth = t.open.size() - 1;
    HWND popup = t.open[depth];
    PopupState &p = PopupOf(popup);
    int count = t.bar->itemCount;
    switch (key) {
    case VK_UP:
    case VK_DOWN: {
        // From no highlight, Down takes the first item and Up the last.
        int from = p.highlight >= 0 ? p.highlight : key == VK_DOWN ? -1 : p.count;
        HighlightPopupItem(popup, NextPopupItem(p, from, key == VK_DOWN ? 1 : -1));
        break;
    }
    case VK_RIGHT:
        if (p.highlight >= 0 && p.items[p.highlight].popupItems)
            Choose(t, depth, p.highlight);
        else
            OpenBarTitleByKey(t, (t.title + 1) % count);
        break;
    case VK_LEFT:
        if (depth > 0)
            CloseFrom(t, depth);
        else
            OpenBarTitleByKey(t, (t.title + count - 1) % count);
        break;
    case VK_RETURN:
    case VK_SPACE:
        if (p.highlight >= 0) Choose(t, depth, p.highlight);
        break;
    case VK_ESCAPE: CloseFrom(t, depth); break;  // the outermost menu back to the bar highlighted
    case VK_F10:
    case VK_MENU: t.done = true; break;
    default:
        if (int index = MnemonicItem(p.items, p.count, KeyLetter(key)); index >= 0) {
            HighlightPopupItem(popup, index);
            Choose(t, depth, index);
        }
        break;
    }
}

bool IsPointerMessage(UINT m)
{
    return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_NCMOUSEMOVE ||
           m == WM_NCLBUTTONDOWN || m == WM_NCLBUTTONUP;
}

// Opens the menus and works them until one is chosen or they are left: from title, or with
// keyboard the bar's first title highlighted with no menu open (-1 opens nothing: the keys
// chose what to open).
void RunMenus(HWND hwnd, int title, bool keyboard, char mnemonic)
{
    Window *w = Find(hwnd);
    const layer::ResMenu *bar = w ? FindMenu(w->menu) : nullptr;
    if (!bar || bar->itemCount == 0 || title >= bar->itemCount || OpenTitle(hwnd) >= 0) return;
    Tracking t;
    t.window = hwnd;
    t.bar = bar;
    if (mnemonic) {
        int found = MnemonicItem(bar->items, bar->itemCount,
                                 static_cast<char>(std::toupper(static_cast<unsigned char>(mnemonic))));
        if (found < 0) return;  // no menu of that letter: the key does nothing
        OpenBarTitleByKey(t, found);
    } else if (keyboard) {
        HighlightBarTitle(t, 0);
    } else {
        if (title < 0) return;
        OpenBarTitle(t, title);
    }
    while (!t.done && Find(hwnd)) {
        MSG m;
        BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));  // left for the caller's loop
        if (got <= 0) break;  // a quit, or nothing more will come (a test left the menus so)
        if (IsPointerMessage(m.message))
            Pointer(t, m.message, ScreenPointOf(m));
        else if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
            Key(t, static_cast<int>(m.wParam));
        else if (m.message != WM_KEYUP && m.message != WM_CHAR && m.message != WM_SYSKEYUP && m.message != WM_SYSCHAR)
            DispatchMessageA(&m);
    }
    CloseFrom(t, 0);
    openTitles.erase(hwnd);
    RepaintBar(hwnd);
    if (t.chosen && Find(hwnd)) PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(t.chosen, 0), 0);
}

}  // namespace

void PaintMenuBar(HDC hdc, const Window &w, const RECT &band)
{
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
        DrawMenuText(hdc, edges[static_cast<size_t>(i)], band.top + (band.bottom - band.top - gdi::LineHeight()) / 2,
                     menu->items[i].text);
    }
}

int MenuTitleAt(const Window &w, POINT screen)
{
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

void TrackMenuBar(HWND hwnd, int title) { RunMenus(hwnd, title, false, 0); }

void KeyboardMenu(HWND hwnd, char mnemonic) { RunMenus(hwnd, -1, true, mnemonic); }

}  // namespace user
