// The "COMBOBOX" class: a drop-down list whose selection is what the box shows.
#include "layer.h"
#include "user/controls/controls.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace layer::controls {

namespace {

struct ComboBoxState {
    ItemList list;
    bool droppedDown = false;
};

std::map<HWND, ComboBoxState> comboBoxes;

// A drop-down list has no edit field: its text is the selected item's.
LRESULT CopySelectionText(const ItemList &list, WPARAM bufferSize, char *buffer) {
    if (!buffer || bufferSize == 0) return 0;
    int length = std::max(ItemTextLength(list, list.selection), 0);
    size_t copied = std::min(static_cast<size_t>(length), static_cast<size_t>(bufferSize) - 1);
    if (copied > 0) std::memcpy(buffer, list.items[list.selection].data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Made at the first message, dropped at the last (WM_NCDESTROY).
    ComboBoxState &state = comboBoxes[hwnd];
    int index = static_cast<int>(wParam);
    switch (message) {
    case CB_ADDSTRING:
        InvalidateRect(hwnd, nullptr, TRUE);
        return AddItem(state.list, reinterpret_cast<const char *>(lParam), false);
    case CB_RESETCONTENT:
        state.list = ItemList{};
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;  // CB_OKAY
    case CB_GETCOUNT:
        return static_cast<LRESULT>(state.list.items.size());
    case CB_GETCURSEL:
        return state.list.selection;
    case CB_SETCURSEL:  // sends no notification, as the real control does not
        InvalidateRect(hwnd, nullptr, TRUE);
        return SelectItem(state.list, index);
    case CB_GETLBTEXT:
        return CopyItemText(state.list, index, reinterpret_cast<char *>(lParam));
    case CB_GETLBTEXTLEN:
        return ItemTextLength(state.list, index);
    case CB_SHOWDROPDOWN:
        state.droppedDown = wParam != 0;
        InvalidateRect(hwnd, nullptr, TRUE);
        return TRUE;
    case WM_GETTEXT:
        return CopySelectionText(state.list, wParam, reinterpret_cast<char *>(lParam));
    case WM_GETTEXTLENGTH:
        return std::max(ItemTextLength(state.list, state.list.selection), 0);
    case WM_PAINT:
        PaintPlainFrame(hwnd);
        return 0;
    case WM_NCDESTROY:
        comboBoxes.erase(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls

std::vector<std::string> layer::ListItemTexts(HWND control) {
    auto found = controls::comboBoxes.find(control);
    return found != controls::comboBoxes.end() ? found->second.list.items : controls::ListBoxItems(control);
}

void layer::UserPicksComboItem(HWND combo, int index) {
    if (SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0) == CB_ERR) return;
    // The pick closes the list; the parent hears of the change last, and may destroy the box.
    SendMessageA(combo, CB_SHOWDROPDOWN, FALSE, 0);
    controls::NotifyParent(combo, CBN_SELCHANGE);
}
