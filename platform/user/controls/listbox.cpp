// The "LISTBOX" class: a list of strings with one selection, tab stops and a scroll extent.
#include "layer.h"
#include "user/controls/controls.h"

#include <map>

namespace layer::controls {

namespace {

struct ListBoxState {
    ItemList list;
    std::vector<int> tabStops;  // dialog units, as LB_SETTABSTOPS gave them
    int horizontalExtent = 0;
    int topIndex = 0;
};

std::map<HWND, ListBoxState> listBoxes;

bool HasStyle(HWND hwnd, LONG style) { return (GetWindowLongA(hwnd, GWL_STYLE) & style) != 0; }

// Count 0 restores the default stops, count 1 gives one interval, more give the stops.
LRESULT SetTabStops(ListBoxState &state, WPARAM count, LPARAM stops) {
    const int *values = reinterpret_cast<const int *>(stops);
    if (count > 0 && !values) return FALSE;
    state.tabStops.assign(values, values + count);
    return TRUE;
}

LRESULT Changed(HWND hwnd, LRESULT result) {
    InvalidateRect(hwnd, nullptr, TRUE);
    return result;
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Made at the first message, dropped at the last (WM_NCDESTROY).
    ListBoxState &state = listBoxes[hwnd];
    const char *text = reinterpret_cast<const char *>(lParam);
    int index = static_cast<int>(wParam);
    switch (message) {
    case LB_ADDSTRING:
        return Changed(hwnd, AddItem(state.list, text, HasStyle(hwnd, LBS_SORT)));
    case LB_INSERTSTRING:
        return Changed(hwnd, InsertItem(state.list, index, text));
    case LB_DELETESTRING:
        return Changed(hwnd, DeleteItem(state.list, index));
    case LB_RESETCONTENT:
        state.list = ItemList{};
        state.topIndex = 0;
        return Changed(hwnd, 0);
    case LB_GETCOUNT:
        return static_cast<LRESULT>(state.list.items.size());
    case LB_GETTEXT:
        return CopyItemText(state.list, index, reinterpret_cast<char *>(lParam));
    case LB_GETTEXTLEN:
        return ItemTextLength(state.list, index);
    case LB_SETCURSEL:
        return Changed(hwnd, SelectItem(state.list, index));
    case LB_GETCURSEL:
        return state.list.selection;
    case LB_SETTABSTOPS:
        return Changed(hwnd, SetTabStops(state, wParam, lParam));
    case LB_SETHORIZONTALEXTENT:
        state.horizontalExtent = index;
        return 0;
    case LB_GETHORIZONTALEXTENT:
        return state.horizontalExtent;
    case LB_SETTOPINDEX:
        if (!HasItem(state.list, index)) return LB_ERR;
        state.topIndex = index;
        return Changed(hwnd, 0);
    case WM_PAINT:
        PaintPlainFrame(hwnd);
        return 0;
    case WM_NCDESTROY:
        listBoxes.erase(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::vector<TextColumn> ListBoxItemColumns(HWND listBox, int index, int baseUnitX,
                                           const TextWidth &textWidth) {
    auto found = listBoxes.find(listBox);
    if (found == listBoxes.end()) return {};
    const ItemList &list = found->second.list;
    if (!HasItem(list, index)) return {};
    const std::string &item = list.items[index];
    if (!HasStyle(listBox, LBS_USETABSTOPS)) return {{0, item}};
    return LayOutTabbedText(item, found->second.tabStops, baseUnitX, textWidth);
}

}  // namespace layer::controls

std::vector<std::string> layer::controls::ListBoxItems(HWND listBox) {
    auto found = listBoxes.find(listBox);
    return found == listBoxes.end() ? std::vector<std::string>{} : found->second.list.items;
}

std::vector<int> layer::ListBoxTabStops(HWND listBox) {
    auto found = controls::listBoxes.find(listBox);
    return found == controls::listBoxes.end() ? std::vector<int>{} : found->second.tabStops;
}
