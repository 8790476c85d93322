// The "BUTTON" class: push buttons and check boxes (automatic or not), pressed by the mouse
// (down and up on the button) or by Space while they have the focus.
#include "platform/user/controls/controls.h"

#include <string>

namespace layer::controls {

namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED;  // check boxes
    bool pushed = false;         // held down by the mouse or by Space
};
// ButtonProc has made the state before any of the helpers below runs.
ButtonState &StateOf(HWND button) { return *FindWindowState<ButtonState>(button, ButtonProc); }

constexpr int kCheckBox = 13;

// The low four bits of the style choose the kind of button.
LONG KindOf(HWND button) { return GetWindowLongA(button, GWL_STYLE) & 0x0F; }

bool IsCheckBox(HWND button)
{
    LONG kind = KindOf(button);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

void Repaint(HWND button)
{
    InvalidateRect(button, nullptr, TRUE);
    UpdateWindow(button);
}

void SetCheck(HWND button, UINT state)
{
    StateOf(button).check = state == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
    InvalidateRect(button, nullptr, TRUE);
}

void Click(HWND button)
{
    LONG kind = KindOf(button);
    if (kind == BS_GROUPBOX) return;  // a frame with a title; nothing to press
    if (kind == BS_AUTOCHECKBOX) SetCheck(button, StateOf(button).check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // The parent reads the new state in its handler, and may destroy the button there.
    NotifyParent(button, BN_CLICKED);
}

void Push(HWND button, bool pushed)
{
    if (StateOf(button).pushed == pushed) return;
    StateOf(button).pushed = pushed;
    Repaint(button);
}

// Released where it was pushed: the press counts. The button may be gone afterwards.
void Release(HWND button, bool counts)
{
    bool wasPushed = StateOf(button).pushed;
    Push(button, false);
    if (wasPushed && counts) Click(button);
}

std::string TextOf(HWND hwnd)
{
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// The tick: seven columns three pixels high, down to the fifth and up to the right.
void CheckMark(HDC dc, int left, int top)
{
    static const int kTops[] = {5, 6, 7, 6, 5, 4, 3};
    for (int i = 0; i < 7; ++i) {
        RECT column{left + 3 + i, top + kTops[i] - 1, left + 4 + i, top + kTops[i] + 2};
        FillRect(dc, &column, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
}

void PaintCheckBox(HWND hwnd, HDC dc, const RECT &client)
{
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    int top = (client.bottom - kCheckBox) / 2;
    RECT box{0, top, kCheckBox, top + kCheckBox};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT);
    if (StateOf(hwnd).check == BST_CHECKED) CheckMark(dc, box.left, box.top);
    std::string text = TextOf(hwnd);
    int x = kCheckBox + 4, y = (client.bottom - LineHeightOn(dc)) / 2;
    PutText(dc, x, y, text);
    if (GetFocus() == hwnd) {
        RECT around = text.empty() ? RECT{box.left - 1, box.top - 1, box.right + 1, box.bottom + 1}
                                   : RECT{x - 1, y, x + TextWidthOn(dc, text) + 1, y + LineHeightOn(dc)};
        FocusFrame(dc, around);
    }
}

bool IsPushButton(HWND hwnd) { return hwnd && (SendMessageA(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON); }

// As the dialog manager of Windows makes it: the push button with the focus is the default
// one while it has it; otherwise the dialog's own default button is.
bool LooksDefault(HWND hwnd)
{
    HWND focus = GetFocus();
    if (focus == hwnd) return true;
    return KindOf(hwnd) == BS_DEFPUSHBUTTON && !(IsPushButton(focus) && GetParent(focus) == GetParent(hwnd));
}

// The dialog's default button (DM_GETDEFID), which looks default only while no other push
// button has the focus: painted anew when the focus comes to or leaves a push button.
void RepaintDialogDefault(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    LRESULT id = parent ? SendMessageA(parent, DM_GETDEFID, 0, 0) : 0;
    HWND def = HIWORD(id) == DC_HASDEFID ? GetDlgItem(parent, LOWORD(id)) : nullptr;
    if (def && def != hwnd) InvalidateRect(def, nullptr, TRUE);
}

// The classic push button: a raised edge with white outermost; the default one in a black
// ring, pressed flat with a grey line inside the ring and its text a pixel down and right.
void PaintPushButton(HWND hwnd, HDC dc, const RECT &client)
{
    RECT face = client;
    bool pushed = StateOf(hwnd).pushed;
    bool ringed = pushed || LooksDefault(hwnd);
    if (ringed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
        face = RECT{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
    }
    if (pushed) {
        FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
        RECT inside{face.left + 1, face.top + 1, face.right - 1, face.bottom - 1};
        FillRect(dc, &inside, GetSysColorBrush(COLOR_BTNFACE));
    } else {
        DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    }
    std::string text = TextOf(hwnd);
    int shift = pushed ? 1 : 0;
    PutText(dc, (client.right - TextWidthOn(dc, text)) / 2 + shift, (client.bottom - LineHeightOn(dc)) / 2 + shift,
            text);
    if (GetFocus() == hwnd) FocusFrame(dc, RECT{face.left + 3, face.top + 3, face.right - 3, face.bottom - 3});
}

void PaintGroupBox(HWND hwnd, HDC dc, const RECT &client)
{
    int half = LineHeightOn(dc) / 2;
    RECT frame{client.left, client.top + half, client.right, client.bottom};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    std::string text = TextOf(hwnd);
    RECT gap{6, 0, 10 + TextWidthOn(dc, text), LineHeightOn(dc)};
    FillRect(dc, &gap, GetSysColorBrush(COLOR_BTNFACE));
    PutText(dc, 8, 0, text);
}

void PaintButton(HWND hwnd, HDC dc, const RECT &client)
{
    LONG kind = KindOf(hwnd);
    if (IsCheckBox(hwnd))
        PaintCheckBox(hwnd, dc, client);
    else if (kind == BS_GROUPBOX)
        PaintGroupBox(hwnd, dc, client);
    else
        PaintPushButton(hwnd, dc, client);
}

bool Inside(HWND hwnd, LPARAM point)
{
    RECT client;
    GetClientRect(hwnd, &client);
    int x = static_cast<short>(LOWORD(point)), y = static_cast<short>(HIWORD(point));
    return x >= 0 && y >= 0 && x < client.right && y < client.bottom;
}

LRESULT DialogCode(HWND hwnd)
{
    if (IsCheckBox(hwnd)) return DLGC_BUTTON;
    LONG kind = KindOf(hwnd);
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON | (kind == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!WindowState<ButtonState>(hwnd, message, ButtonProc)) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case BM_CLICK: Click(hwnd); return 0;
    case BM_GETCHECK: return IsCheckBox(hwnd) ? StateOf(hwnd).check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (IsCheckBox(hwnd)) SetCheck(hwnd, static_cast<UINT>(wParam));
        return 0;
    case BM_GETSTATE: return (IsCheckBox(hwnd) ? StateOf(hwnd).check : 0) | (StateOf(hwnd).pushed ? BST_PUSHED : 0);
    case BM_SETSTATE: Push(hwnd, wParam != 0); return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        Push(hwnd, true);
        return 0;
    case WM_LBUTTONUP: Release(hwnd, Inside(hwnd, lParam)); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) Push(hwnd, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE) Release(hwnd, true);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        if (message == WM_KILLFOCUS) StateOf(hwnd).pushed = false;
        InvalidateRect(hwnd, nullptr, TRUE);
        if (IsPushButton(hwnd)) RepaintDialogDefault(hwnd);
        return 0;
    case WM_GETDLGCODE: return DialogCode(hwnd);
    case WM_SETTEXT: return SetTextAndRepaint(hwnd, wParam, lParam);
    case WM_PAINT: Paint(hwnd, [hwnd](HDC dc, const RECT &client) { PaintButton(hwnd, dc, client); }); return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
