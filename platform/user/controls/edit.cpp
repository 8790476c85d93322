// The "EDIT" class: one line of text that the keys type into (printable characters at the
// end, Backspace takes the last), shown with its end in view and a caret while it has the focus.
#include "platform/user/controls/controls.h"

#include <string>

namespace layer::controls {

namespace {

std::string TextOf(HWND hwnd)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Typed(HWND hwnd, char c)
{
    std::string text = TextOf(hwnd);
    if (c == '\b') {
        if (text.empty()) return;
        text.pop_back();
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
        text += c;
    } else {
        return;  // control keys type nothing
    }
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
    int x = 2 + TextWidthOn(dc, shown);
    RECT caret{x, y, x + 1, y + LineHeightOn(dc)};
    FillRect(dc, &caret, GetSysColorBrush(COLOR_WINDOWTEXT));
}

}  // namespace

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CHAR: Typed(hwnd, static_cast<char>(wParam)); return 0;
    case WM_LBUTTONDOWN: SetFocus(hwnd); return 0;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_PAINT: Paint(hwnd, [hwnd](HDC dc, const RECT &client) { PaintField(hwnd, dc, client); }); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    case WM_SETTEXT: return SetTextAndRepaint(hwnd, wParam, lParam);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
