// A combo box's dropped list: a list box of its own below the box, worked by the pointer and
// the keys until an item is picked (a click or Enter) or the list is left (Escape, a click
// elsewhere).
#include "platform/user/controls/controls.h"

#include <algorithm>

namespace layer::controls {

namespace {

bool IsPointerMessage(UINT m)
{
    return m == WM_MOUSEMOVE || m == WM_LBUTTONDOWN || m == WM_LBUTTONUP || m == WM_NCLBUTTONDOWN;
}

bool OnWindow(HWND hwnd, POINT screen)
{
    RECT r;
    return GetWindowRect(hwnd, &r) && screen.x >= r.left && screen.x < r.right && screen.y >= r.top &&
           screen.y < r.bottom;
}

HWND MakeList(HWND combo, const ItemList &list, int height)
{
    RECT box;
    GetWindowRect(combo, &box);
    HDC dc = GetDC(combo);
    int row = LineHeightOn(dc);
    ReleaseDC(combo, dc);
    int count = static_cast<int>(list.items.size());
    int rows = std::clamp((height - 2) / row, 1, count);
    DWORD style = WS_POPUP | WS_BORDER | (rows < count ? WS_VSCROLL : 0);
    HWND drop = CreateWindowExA(0, "ComboLBox", "", style, box.left, box.bottom, box.right - box.left, rows * row + 2,
                                combo, nullptr, nullptr, nullptr);
    if (!drop) return nullptr;
    for (const std::string &item : list.items)
        SendMessageA(drop, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(drop, LB_SETCURSEL, static_cast<WPARAM>(list.selection), 0);
    if (list.selection >= rows) SendMessageA(drop, LB_SETTOPINDEX, static_cast<WPARAM>(list.selection - rows + 1), 0);
    ShowWindow(drop, SW_SHOW);
    UpdateWindow(drop);
    return drop;
}

// The row under the pointer is marked as it moves; a release on a row picks it.
bool Pointer(HWND drop, const MSG &m, int *picked)
{
    POINT p{static_cast<short>(LOWORD(m.lParam)), static_cast<short>(HIWORD(m.lParam))};
    if (m.message != WM_NCLBUTTONDOWN) ClientToScreen(m.hwnd, &p);
    if (!OnWindow(drop, p)) return m.message == WM_LBUTTONDOWN || m.message == WM_NCLBUTTONDOWN;
    if (m.hwnd != drop) return false;
    if (m.message == WM_NCLBUTTONDOWN) {  // its scroll bar
        DispatchMessageA(&m);
        return false;
    }
    SendMessageA(drop, WM_LBUTTONDOWN, MK_LBUTTON, m.lParam);  // marks the row under the pointer
    if (m.message != WM_LBUTTONUP) return false;
    *picked = static_cast<int>(SendMessageA(drop, LB_GETCURSEL, 0, 0));
    return true;
}

bool Key(HWND drop, WPARAM key, int *picked)
{
    switch (key) {
    case VK_RETURN: *picked = static_cast<int>(SendMessageA(drop, LB_GETCURSEL, 0, 0)); return true;
    case VK_ESCAPE:
    case VK_F4: return true;
    default: SendMessageA(drop, WM_KEYDOWN, key, 0); return false;
    }
}

}  // namespace

int RunDropList(HWND combo, const ItemList &list, int height)
{
    const bool focused = GetFocus() == combo;
    HWND drop = MakeList(combo, list, height);
    if (!drop) return -1;
    int picked = -1;
    for (bool done = false; !done && IsWindow(drop) && IsWindow(combo);) {
        MSG m;
        BOOL got = GetMessageA(&m, nullptr, 0, 0);
        if (got == 0) PostQuitMessage(static_cast<int>(m.wParam));  // left for the caller's loop
        if (got <= 0) break;  // a quit, or nothing more will come (a test left the list so)
        if (IsPointerMessage(m.message))
            done = Pointer(drop, m, &picked);
        else if (m.message == WM_KEYDOWN)
            done = Key(drop, m.wParam, &picked);
        else if (m.message == WM_MOUSEWHEEL)
            SendMessageA(drop, m.message, m.wParam, m.lParam);
        else if (m.message != WM_KEYUP && m.message != WM_CHAR)
            DispatchMessageA(&m);
    }
    DestroyWindow(drop);
    // The box keeps the focus, as on Windows, where the dropped list never takes it.
    if (focused && IsWindow(combo)) SetFocus(combo);
    return picked;
}

}  // namespace layer::controls
