// The "COMBOBOX" class: a drop-down list whose selection is what the box shows. The box is as
// high as one line; the height it was made with is the height of its dropped list.
#include "platform/layer.h"
#include "platform/user/controls/controls.h"

#include <algorithm>
#include <cstring>

namespace layer::controls {

namespace {

struct ComboBoxState {
    ItemList list;
    bool droppedDown = false;
    int listHeight = 0;  // the dropped list's height, from the height the box was made with
};

// ComboBoxProc has made the state before any of the helpers below runs.
ComboBoxState &StateOf(HWND combo) { return *FindWindowState<ComboBoxState>(combo, ComboBoxProc); }

// A drop-down list has no edit field: its text is the selected item's.
LRESULT CopySelectionText(const ItemList &list, WPARAM bufferSize, char *buffer)
{
    if (!buffer || bufferSize == 0) return 0;
    int length = std::max(ItemTextLength(list, list.selection), 0);
    size_t copied = std::min(static_cast<size_t>(length), static_cast<size_t>(bufferSize) - 1);
    if (copied > 0) std::memcpy(buffer, list.items[list.selection].data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

int RowHeight(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    int height = LineHeightOn(dc);
    ReleaseDC(hwnd, dc);
    return height;
}

// A row, and around it the selection field's margin and the sunken edge.
int ClosedHeight(HWND hwnd) { return RowHeight(hwnd) + 8; }

// The box keeps the made height for its list and takes the height of one line itself. Its
// scroll bar styles are its list's: the box itself has no scroll bars.
void TakeClosedHeight(HWND hwnd, ComboBoxState &state, const CREATESTRUCTA &cs)
{
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) & ~static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
    int closed = ClosedHeight(hwnd);
    state.listHeight = std::max(cs.cy - closed, closed);
    MoveWindow(hwnd, cs.x, cs.y, cs.cx, closed, FALSE);
}

void PaintBox(HWND hwnd, const ComboBoxState &state, HDC dc, const RECT &client)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    RECT frame = client;
    DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    int side = client.bottom - 4;
    RECT button{client.right - 2 - side, 2, client.right - 2, client.bottom - 2};
    DrawEdge(dc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
    for (int i = 0; i < 4; ++i) {  // the arrow pointing down
        RECT line{cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i};
        FillRect(dc, &line, GetSysColorBrush(COLOR_BTNTEXT));
    }
    if (!HasItem(state.list, state.list.selection)) return;
    RECT field{3, 3, button.left - 1, client.bottom - 3};
    if (GetFocus() == hwnd) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    PutText(dc, 4, (client.bottom - LineHeightOn(dc)) / 2, state.list.items[state.list.selection]);
}

// Opens the list; a pick selects its item. The parent hears that the list drops, that the
// choice ends well or not, the change, and that the list closed, and may destroy the box at
// each of these.
void DropDown(HWND hwnd)
{
    ComboBoxState &state = StateOf(hwnd);
    if (state.list.items.empty() || state.droppedDown) return;
    state.droppedDown = true;
    NotifyParent(hwnd, CBN_DROPDOWN);
    if (!IsWindow(hwnd)) return;
    int picked = RunDropList(hwnd, StateOf(hwnd).list, StateOf(hwnd).listHeight);
    if (!IsWindow(hwnd)) return;
    StateOf(hwnd).droppedDown = false;
    NotifyParent(hwnd, picked >= 0 ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (picked >= 0 && IsWindow(hwnd)) UserPicksComboItem(hwnd, picked);
    if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_CLOSEUP);
}

void Key(HWND hwnd, ComboBoxState &state, WPARAM key)
{
    int count = static_cast<int>(state.list.items.size());
    int at = state.list.selection;
    if (key == VK_F4) {
        DropDown(hwnd);
        return;
    }
    int next = key == VK_UP ? at - 1 : key == VK_DOWN ? at + 1 : key == VK_HOME ? 0 : key == VK_END ? count - 1 : at;
    next = std::clamp(next, 0, std::max(count - 1, 0));
    if (count > 0 && next != at) UserPicksComboItem(hwnd, next);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboBoxState *kept = WindowState<ComboBoxState>(hwnd, message, ComboBoxProc);
    if (!kept) return DefWindowProcA(hwnd, message, wParam, lParam);
    ComboBoxState &state = *kept;
    int index = static_cast<int>(wParam);
    switch (message) {
    case WM_CREATE: TakeClosedHeight(hwnd, state, *reinterpret_cast<const CREATESTRUCTA *>(lParam)); return 0;
    case CB_ADDSTRING:
        InvalidateRect(hwnd, nullptr, TRUE);
        return AddItem(state.list, reinterpret_cast<const char *>(lParam), false);
    case CB_RESETCONTENT:
        state.list = ItemList{};
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;  // CB_OKAY
    case CB_GETCOUNT: return static_cast<LRESULT>(state.list.items.size());
    case CB_GETCURSEL: return state.list.selection;
    case CB_SETCURSEL:  // sends no notification, as the real control does not
        InvalidateRect(hwnd, nullptr, TRUE);
        return SelectItem(state.list, index);
    case CB_GETLBTEXT: return CopyItemText(state.list, index, reinterpret_cast<char *>(lParam));
    case CB_GETLBTEXTLEN: return ItemTextLength(state.list, index);
    case CB_SHOWDROPDOWN:
        if (wParam) DropDown(hwnd);  // the list closes itself once it is left
        return TRUE;
    case WM_GETTEXT: return CopySelectionText(state.list, wParam, reinterpret_cast<char *>(lParam));
    case WM_GETTEXTLENGTH: return std::max(ItemTextLength(state.list, state.list.selection), 0);
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        DropDown(hwnd);
        return 0;
    case WM_KEYDOWN: Key(hwnd, state, wParam); return 0;
    case CB_GETITEMHEIGHT:  // -1: the box's selection field; otherwise a row of the list
        return index == -1 ? RowHeight(hwnd) + 2 : RowHeight(hwnd);
    case WM_SETFOCUS:
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:  // another control chosen: the selection is not ended by a pick
        InvalidateRect(hwnd, nullptr, TRUE);
        NotifyParent(hwnd, CBN_SELENDCANCEL);
        if (IsWindow(hwnd)) NotifyParent(hwnd, CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_PAINT:
        Paint(hwnd, [hwnd, &state](HDC dc, const RECT &client) { PaintBox(hwnd, state, dc, client); });
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls

std::vector<std::string> layer::ListItemTexts(HWND control)
{
    const auto *combo = controls::FindWindowState<controls::ComboBoxState>(control, controls::ComboBoxProc);
    return combo ? combo->list.items : controls::ListBoxItems(control);
}

void layer::UserPicksComboItem(HWND combo, int index)
{
    if (SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR) return;
    UpdateWindow(combo);
    // The parent hears of the change last, and may destroy the box.
    controls::NotifyParent(combo, CBN_SELCHANGE);
}
