// The "STATIC" class: a text (left, centred or right, wrapped at words) or an icon that only shows.
#include "platform/user/controls/controls.h"

#include <string>

namespace layer::controls {

namespace {

LONG Kind(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE) & 0x0F; }

std::string TextOf(HWND hwnd)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// An icon static's text names the icon among the program's resources.
HICON IconOf(HWND hwnd) { return Kind(hwnd) == SS_ICON ? LoadIconA(nullptr, TextOf(hwnd).c_str()) : nullptr; }

void PaintStatic(HWND hwnd, HDC dc, const RECT &client)
{
    LONG kind = Kind(hwnd);
    std::string text = TextOf(hwnd);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    if (kind == SS_ICON) {
        if (HICON icon = IconOf(hwnd)) DrawIcon(dc, 0, 0, icon);
        return;
    }
    int y = 0;
    for (const std::string &line : WrapWords(dc, text, client.right)) {
        int width = TextWidthOn(dc, line);
        int x = kind == SS_CENTER ? (client.right - width) / 2 : kind == SS_RIGHT ? client.right - width : 0;
        PutText(dc, x, y, line);
        y += LineHeightOn(dc);
    }
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // As on Windows, an icon static takes its icon's size; the size it was made with is not used.
        if (Kind(hwnd) == SS_ICON) {
            const CREATESTRUCTA &cs = *reinterpret_cast<const CREATESTRUCTA *>(lParam);
            MoveWindow(hwnd, cs.x, cs.y, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), FALSE);
        }
        break;
    case WM_PAINT: Paint(hwnd, [hwnd](HDC dc, const RECT &client) { PaintStatic(hwnd, dc, client); }); return 0;
    case WM_SETTEXT: return SetTextAndRepaint(hwnd, wParam, lParam);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_GETICON: return reinterpret_cast<LRESULT>(IconOf(hwnd));
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
