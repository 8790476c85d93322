// The "EDIT" class: one line of text that the keys type into (printable characters at the
// end, Backspace takes the last), shown with its end in view and a caret while it has the focus.
// A selection (EM_SETSEL, which the dialog sends when Tab brings the focus) is shown highlighted
// while the field has the focus; typing replaces it, Backspace deletes it.
#include "platform/user/controls/controls.h"

#include <algorithm>
#include <string>

namespace layer::controls {

namespace {

std::string TextOf(HWND hwnd)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The selected characters [start, end); empty when start == end. The field's state.
struct Selection {
    size_t start = 0;
    size_t end = 0;
};

Selection &SelectionOf(HWND field) { return *FindWindowState<Selection>(field, EditProc); }

// EM_SETSEL: start -1 takes the selection away, end -1 (or past the text) means its end.
void Select(HWND hwnd, long start, long end)
{
    size_t length = TextOf(hwnd).size();
    Selection s;
    if (start >= 0) {
        s.start = std::min(static_cast<size_t>(start), length);
        s.end = end < 0 ? length : std::min(static_cast<size_t>(end), length);
        if (s.start > s.end) std::swap(s.start, s.end);
    }
    SelectionOf(hwnd) = s;
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Typed(HWND hwnd, char c)
{
    std::string text = TextOf(hwnd);
    Selection s = SelectionOf(hwnd);
    bool printable = static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    if (c != '\b' && !printable) return;  // control keys type nothing
    if (s.start < s.end && s.end <= text.size()) {
        text.erase(s.start, s.end - s.start);
    } else if (c == '\b') {
        if (text.empty()) return;
        text.pop_back();
    }
    if (printable) text += c;
    SelectionOf(hwnd) = Selection{};
    SetWindowTextA(hwnd, text.c_str());
    NotifyParent(hwnd, EN_CHANGE);
}

void PaintField(HWND hwnd, HDC dc, const RECT &client)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    std::string text = TextOf(hwnd);
    int room = client.right - 6;
    size_t from = 0;  // a text too long for the field shows its end
    while (from < text.size() && TextWidthOn(dc, std::string_view(text).substr(from)) > room)
        ++from;
    std::string_view shown = std::string_view(text).substr(from);
    int y = (client.bottom - LineHeightOn(dc)) / 2;
    PutText(dc, 2, y, shown);
    if (GetFocus() != hwnd) return;
    const Selection &s = SelectionOf(hwnd);
    if (s.start < s.end && s.end <= text.size()) {
        size_t first = std::max(s.start, from);
        int left = 2 + TextWidthOn(dc, std::string_view(text).substr(from, first - from));
        std::string_view marked = std::string_view(text).substr(first, s.end - first);
        RECT band{left, y, left + TextWidthOn(dc, marked), y + LineHeightOn(dc)};
        FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        PutText(dc, left, y, marked);
        return;  // the selection stands for the caret
    }
    int x = 2 + TextWidthOn(dc, shown);
    RECT caret{x, y, x + 1, y + LineHeightOn(dc)};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!WindowState<Selection>(hwnd, message, EditProc)) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CHAR: Typed(hwnd, static_cast<char>(wParam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case EM_SETSEL: Select(hwnd, static_cast<long>(static_cast<int>(wParam)), static_cast<long>(lParam)); return 0;
    case EM_GETSEL: {
        const Selection &s = SelectionOf(hwnd);
        return MAKELRESULT(s.start, s.end);
    }
    case WM_PAINT: Paint(hwnd, [hwnd](HDC dc, const RECT &client) { PaintField(hwnd, dc, client); }); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: SelectionOf(hwnd) = Selection{}; return SetTextAndRepaint(hwnd, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
