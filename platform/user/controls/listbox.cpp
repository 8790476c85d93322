// The "LISTBOX" class: a list of strings with one selection, tab stops and a scroll extent,
// drawn row by row from its top index, scrolled by keys, the wheel and its scroll bar.
#include "platform/layer.h"
#include "platform/user/controls/controls.h"

#include <algorithm>

namespace layer::controls {

namespace {

constexpr int kWheelLines = 3;  // rows per wheel notch, the system's default

struct ListBoxState {
    ItemList list;
    std::vector<int> tabStops;  // dialog units, as LB_SETTABSTOPS gave them
    int horizontalExtent = 0;
    int topIndex = 0;
    bool scrollBar = false;  // made with WS_VSCROLL: the bar comes and goes with the items
};

bool HasStyle(HWND hwnd, LONG style) { return (GetWindowLongA(hwnd, GWL_STYLE) & style) != 0; }

int Count(const ListBoxState &state) { return static_cast<int>(state.list.items.size()); }

int RowHeight(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    int height = LineHeightOn(dc);
    ReleaseDC(hwnd, dc);
    return height > 0 ? height : 1;
}

// The rows that show whole; at least one.
int RowsShown(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, static_cast<int>(client.bottom) / RowHeight(hwnd));
}

int LastTop(HWND hwnd, const ListBoxState &state) { return std::max(0, Count(state) - RowsShown(hwnd)); }

// As on Windows, unless LBS_NOINTEGRALHEIGHT, the box is cut to the whole rows that fit, so
// that no part row shows below the last.
void TakeWholeRows(HWND hwnd, const CREATESTRUCTA &cs)
{
    if (HasStyle(hwnd, LBS_NOINTEGRALHEIGHT)) return;
    RECT client;
    GetClientRect(hwnd, &client);
    int part = static_cast<int>(client.bottom) - RowsShown(hwnd) * RowHeight(hwnd);
    if (part > 0) MoveWindow(hwnd, cs.x, cs.y, cs.cx, cs.cy - part, FALSE);
}

// The scroll bar follows the list: its range the items, its page the rows shown.
void UpdateScrollBar(HWND hwnd, const ListBoxState &state)
{
    if (!state.scrollBar) return;
    SCROLLINFO si{sizeof si,      SIF_ALL, 0, std::max(0, Count(state) - 1), static_cast<UINT>(RowsShown(hwnd)),
                  state.topIndex, 0};
    SetScrollInfo(hwnd, SB_VERT, &si, IsWindowVisible(hwnd));
}

LRESULT Changed(HWND hwnd, ListBoxState &state, LRESULT result)
{
    state.topIndex = std::clamp(state.topIndex, 0, LastTop(hwnd, state));
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateScrollBar(hwnd, state);
    return result;
}

void ScrollTo(HWND hwnd, ListBoxState &state, int top)
{
    top = std::clamp(top, 0, LastTop(hwnd, state));
    if (top == state.topIndex) return;
    state.topIndex = top;
    Changed(hwnd, state, 0);
}

// Count 0 restores the default stops, count 1 gives one interval, more give the stops.
LRESULT SetTabStops(ListBoxState &state, WPARAM count, LPARAM stops)
{
    const int *values = reinterpret_cast<const int *>(stops);
    if (count > 0 && !values) return FALSE;
    state.tabStops.assign(values, values + count);
    return TRUE;
}

// A user's choice of row: selected and brought into view (also when it was selected already
// but scrolled away), and a change told to the parent with LBS_NOTIFY. The parent may destroy
// the list box in its handler.
void UserSelects(HWND hwnd, ListBoxState &state, int index)
{
    if (Count(state) == 0) return;
    index = std::clamp(index, 0, Count(state) - 1);
    const bool changed = index != state.list.selection;
    SelectItem(state.list, index);
    int rows = RowsShown(hwnd);
    if (index < state.topIndex) state.topIndex = index;
    if (index >= state.topIndex + rows) state.topIndex = index - rows + 1;
    Changed(hwnd, state, 0);
    UpdateWindow(hwnd);
    if (changed && HasStyle(hwnd, LBS_NOTIFY)) NotifyParent(hwnd, LBN_SELCHANGE);
}

void Key(HWND hwnd, ListBoxState &state, WPARAM key)
{
    int rows = RowsShown(hwnd);
    int at = state.list.selection;
    switch (key) {
    case VK_UP: UserSelects(hwnd, state, at < 0 ? 0 : at - 1); break;
    case VK_DOWN: UserSelects(hwnd, state, at + 1); break;
    case VK_PRIOR: UserSelects(hwnd, state, (at < 0 ? state.topIndex : at) - (rows - 1)); break;
    case VK_NEXT: UserSelects(hwnd, state, (at < 0 ? state.topIndex : at) + (rows - 1)); break;
    case VK_HOME: UserSelects(hwnd, state, 0); break;
    case VK_END: UserSelects(hwnd, state, Count(state) - 1); break;
    default: break;
    }
}

void Scroll(HWND hwnd, ListBoxState &state, WPARAM request)
{
    int rows = RowsShown(hwnd);
    switch (LOWORD(request)) {
    case SB_LINEUP: ScrollTo(hwnd, state, state.topIndex - 1); break;
    case SB_LINEDOWN: ScrollTo(hwnd, state, state.topIndex + 1); break;
    case SB_PAGEUP: ScrollTo(hwnd, state, state.topIndex - rows); break;
    case SB_PAGEDOWN: ScrollTo(hwnd, state, state.topIndex + rows); break;
    case SB_TOP: ScrollTo(hwnd, state, 0); break;
    case SB_BOTTOM: ScrollTo(hwnd, state, LastTop(hwnd, state)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(hwnd, state, static_cast<short>(HIWORD(request))); break;
    default: return;
    }
    UpdateWindow(hwnd);
}

void Click(HWND hwnd, ListBoxState &state, LPARAM point)
{
    SetFocus(hwnd);
    int row = static_cast<short>(HIWORD(point)) / RowHeight(hwnd);
    int index = state.topIndex + row;
    if (row >= 0 && index < Count(state)) UserSelects(hwnd, state, index);
}

void PaintRows(HWND hwnd, const ListBoxState &state, HDC dc, const RECT &client)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    int height = LineHeightOn(dc);
    auto measure = [dc](std::string_view piece) { return TextWidthOn(dc, piece); };
    for (int i = state.topIndex, top = 0; i < Count(state) && top < client.bottom; ++i, top += height) {
        RECT row{0, top, client.right, top + height};
        bool selected = i == state.list.selection;
        if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        for (const TextColumn &column : ListBoxItemColumns(hwnd, i, BaseUnitX(), measure))
            PutText(dc, 2 + column.x, top, column.text);
    }
    // With the focus, the caret item (the selected one, else the first) has the dotted frame,
    // and an empty list shows it where its first row would be.
    if (GetFocus() != hwnd) return;
    int caret = state.list.selection >= 0 ? state.list.selection : 0;
    int top = (caret - state.topIndex) * height;
    if (caret >= state.topIndex && top < client.bottom)
        FocusFrame(dc, RECT{0, top, client.right, top + height},
                   caret == state.list.selection ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBoxState *kept = WindowState<ListBoxState>(hwnd, message, ListBoxProc);
    if (!kept) return DefWindowProcA(hwnd, message, wParam, lParam);
    ListBoxState &state = *kept;
    const char *text = reinterpret_cast<const char *>(lParam);
    int index = static_cast<int>(wParam);
    switch (message) {
    case LB_ADDSTRING: return Changed(hwnd, state, AddItem(state.list, text, HasStyle(hwnd, LBS_SORT)));
    case LB_INSERTSTRING: return Changed(hwnd, state, InsertItem(state.list, index, text));
    case LB_DELETESTRING: return Changed(hwnd, state, DeleteItem(state.list, index));
    case LB_RESETCONTENT:
        state.list = ItemList{};
        state.topIndex = 0;
        return Changed(hwnd, state, 0);
    case LB_GETCOUNT: return Count(state);
    case LB_GETTEXT: return CopyItemText(state.list, index, reinterpret_cast<char *>(lParam));
    case LB_GETTEXTLEN: return ItemTextLength(state.list, index);
    case LB_SETCURSEL: return Changed(hwnd, state, SelectItem(state.list, index));
    case LB_GETCURSEL: return state.list.selection;
    case LB_SETTABSTOPS: return Changed(hwnd, state, SetTabStops(state, wParam, lParam));
    case LB_SETHORIZONTALEXTENT: state.horizontalExtent = index; return 0;
    case LB_GETHORIZONTALEXTENT: return state.horizontalExtent;
    case LB_SETTOPINDEX:
        if (!HasItem(state.list, index)) return LB_ERR;
        state.topIndex = index;
        return Changed(hwnd, state, 0);
    case LB_GETTOPINDEX: return state.topIndex;
    case WM_KEYDOWN: Key(hwnd, state, wParam); return 0;
    case WM_VSCROLL: Scroll(hwnd, state, wParam); return 0;
    case WM_MOUSEWHEEL:
        ScrollTo(hwnd, state, state.topIndex - GET_WHEEL_DELTA_WPARAM(wParam) * kWheelLines / WHEEL_DELTA);
        UpdateWindow(hwnd);
        return 0;
    case WM_LBUTTONDOWN: Click(hwnd, state, lParam); return 0;
    case WM_LBUTTONDBLCLK:
        Click(hwnd, state, lParam);
        if (IsWindow(hwnd) && HasStyle(hwnd, LBS_NOTIFY)) NotifyParent(hwnd, LBN_DBLCLK);
        return 0;
    case LB_GETITEMHEIGHT: return RowHeight(hwnd);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:  // told to the parent with or without LBS_NOTIFY
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CREATE:
        TakeWholeRows(hwnd, *reinterpret_cast<const CREATESTRUCTA *>(lParam));
        state.scrollBar = HasStyle(hwnd, WS_VSCROLL);
        UpdateScrollBar(hwnd, state);  // none while empty
        break;
    case WM_SHOWWINDOW: UpdateScrollBar(hwnd, state); break;
    case WM_PAINT:
        Paint(hwnd, [hwnd, &state](HDC dc, const RECT &client) { PaintRows(hwnd, state, dc, client); });
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::vector<TextColumn> ListBoxItemColumns(HWND listBox, int index, int baseUnitX, const TextWidth &textWidth)
{
    const ListBoxState *state = FindWindowState<ListBoxState>(listBox, ListBoxProc);
    if (!state) return {};
    const ItemList &list = state->list;
    if (!HasItem(list, index)) return {};
    const std::string &item = list.items[index];
    if (!HasStyle(listBox, LBS_USETABSTOPS)) return {{0, item}};
    return LayOutTabbedText(item, state->tabStops, baseUnitX, textWidth);
}

}  // namespace layer::controls

std::vector<std::string> layer::controls::ListBoxItems(HWND listBox)
{
    const ListBoxState *state = FindWindowState<ListBoxState>(listBox, ListBoxProc);
    return state ? state->list.items : std::vector<std::string>{};
}

std::vector<int> layer::ListBoxTabStops(HWND listBox)
{
    const auto *state = controls::FindWindowState<controls::ListBoxState>(listBox, controls::ListBoxProc);
    return state ? state->tabStops : std::vector<int>{};
}
