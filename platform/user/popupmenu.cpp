// Pop-up menus: windows of the class "#32768" that list a menu's items, one highlighted.
#include "platform/user/popupmenu.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

namespace user {
namespace {

constexpr int kSeparatorHeight = 8;
constexpr int kTextIndent = 18;
constexpr int kSubmenuMark = 16;

int ItemHeight(const layer::ResMenuItem &item) { return item.text ? gdi::LineHeight() + 4 : kSeparatorHeight; }

std::map<HWND, PopupState> popups;

void PaintPopup(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    const PopupState &p = PopupOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < p.count; ++i) {
        const layer::ResMenuItem &item = p.items[i];
        int top = PopupItemTop(p, i);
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
        DrawMenuText(hdc, kTextIndent, top + 2, item.text);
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

LRESULT CALLBACK PopupMenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: PaintPopup(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT fills it all
    case WM_NCDESTROY: popups.erase(hwnd); break;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

std::string MenuText(const char *text)
{
    std::string out;
    for (const char *p = text; p && *p; ++p)
        if (*p != '&') out += *p;
    return out;
}

// The letter after the first '&' (a "&&" stands for the character itself).
char Mnemonic(const char *text)
{
    for (const char *p = text; p && *p; ++p)
        if (*p == '&' && p[1] && p[1] != '&') return static_cast<char>(std::toupper(static_cast<unsigned char>(p[1])));
    return 0;
}

void DrawMenuText(HDC hdc, int x, int y, const char *text)
{
    std::string shown = MenuText(text);
    TextOutA(hdc, x, y, shown.c_str(), static_cast<int>(shown.size()));
    const char *mark = text ? std::strchr(text, '&') : nullptr;
    if (!mark || !mark[1]) return;
    std::string before = MenuText(std::string(text, static_cast<size_t>(mark - text)).c_str());
    int left = x + gdi::TextWidth(before);
    int right = left + gdi::TextWidth(std::string_view(mark + 1, 1));
    RECT line{left, y + gdi::Ascent() + 1, right, y + gdi::Ascent() + 2};
    if (const gdi::Dc *dc = gdi::FindDc(hdc)) gdi::FillRectOnDc(hdc, line, dc->textColour);
}

int MnemonicItem(const layer::ResMenuItem *items, int count, char letter)
{
    if (!letter) return -1;
    for (int i = 0; i < count; ++i)
        if (items[i].text && Mnemonic(items[i].text) == letter) return i;
    return -1;
}

PopupState &PopupOf(HWND popup) { return popups[popup]; }

// Item index at y of a pop-up's client area; -1 for none or a separator.
int PopupItemAt(const PopupState &p, int y)
{
    int top = 1;
    for (int i = 0; i < p.count; ++i) {
        int h = ItemHeight(p.items[i]);
        if (y >= top && y < top + h) return p.items[i].text ? i : -1;
        top += h;
    }
    return -1;
}

int PopupItemTop(const PopupState &p, int index)
{
    int top = 1;
    for (int i = 0; i < index; ++i)
        top += ItemHeight(p.items[i]);
    return top;
}

// The next item of the pop-up that can be chosen, step +1 or -1, going round.
int NextPopupItem(const PopupState &p, int from, int step)
{
    for (int k = 1; k <= p.count; ++k) {
        int i = ((from + step * k) % p.count + p.count) % p.count;
        if (p.items[i].text) return i;
    }
    return -1;
}

void RegisterMenuClass()
{
    WNDCLASSA popup{};
    popup.lpfnWndProc = PopupMenuProc;
    popup.lpszClassName = "#32768";
    RegisterClassA(&popup);
}

HWND OpenPopupMenu(HWND owner, const layer::ResMenuItem *items, int count, POINT at)
{
    int width = 0, height = 2;
    for (int i = 0; i < count; ++i) {
        width = std::max(width, gdi::TextWidth(MenuText(items[i].text)));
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

void HighlightPopupItem(HWND popup, int index)
{
    PopupState &p = popups[popup];
    if (p.highlight == index) return;
    p.highlight = index;
    InvalidateRect(popup, nullptr, TRUE);
    UpdateWindow(popup);
}

}  // namespace user
