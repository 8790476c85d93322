// IsDialogMessageA: the keyboard of a dialog. Tab and Shift+Tab move the focus between the
// controls with WS_TABSTOP, the arrows between the controls that do not want them, Enter
// presses the focused push button or the default one, Escape is IDCANCEL; every other key
// goes to the control with the focus.
#include "platform/user/user.h"

namespace user {
namespace {

bool InDialog(HWND hwnd, HWND dialog)
{
    for (Window *w = Find(hwnd); w; w = IsChildWindow(*w) ? Find(w->parent) : nullptr)
        if (w->handle == dialog) return true;
    return false;
}

bool CanTakeFocus(HWND control, bool tabStopsOnly)
{
    Window *c = Find(control);
    if (!c || !IsWindowVisible(control) || (c->style & WS_DISABLED)) return false;
    if (tabStopsOnly) return (c->style & WS_TABSTOP) != 0;
    return !(SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_STATIC);
}

// The next control from the focus in creation order, going round; the first one without a focus.
void MoveFocus(HWND dialog, int step, bool tabStopsOnly)
{
    Window *d = Find(dialog);
    if (!d || d->children.empty()) return;
    std::vector<HWND> controls = d->children;
    int count = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (InDialog(GetFocus(), controls[static_cast<size_t>(i)])) at = i;
    if (at < 0) at = step > 0 ? -1 : count;
    for (int k = 1; k <= count; ++k) {
        HWND next = controls[static_cast<size_t>(((at + step * k) % count + count) % count)];
        if (CanTakeFocus(next, tabStopsOnly)) {
            SetFocus(next);
            // As the dialog manager does, a field the focus comes to has its text selected.
            if (SendMessageA(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(next, EM_SETSEL, 0, -1);
            return;
        }
    }
}

void Command(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) return;
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the push button with the focus, or the dialog's default button.
void Enter(HWND dialog)
{
    HWND focus = GetFocus();
    LRESULT code = focus ? SendMessageA(focus, WM_GETDLGCODE, 0, 0) : 0;
    if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        Command(dialog, GetDlgCtrlID(focus));
        return;
    }
    LRESULT defId = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    Command(dialog, HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK);
}

bool IsArrow(WPARAM key) { return key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN; }

bool IsDialogKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || IsArrow(key); }

}  // namespace

// The default button: the first BS_DEFPUSHBUTTON among the controls, else IDOK.
LRESULT DefaultButtonId(HWND dialog)
{
    if (Window *d = Find(dialog))
        for (HWND child : d->children)
            if (SendMessageA(child, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)
                return MAKELRESULT(GetDlgCtrlID(child), DC_HASDEFID);
    return MAKELRESULT(IDOK, DC_HASDEFID);
}

}  // namespace user

using namespace user;

BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg)
{
    if (!lpMsg || !Find(hDlg) || !InDialog(lpMsg->hwnd, hDlg)) return FALSE;
    WPARAM key = lpMsg->wParam;
    LRESULT wants = SendMessageA(lpMsg->hwnd, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(lpMsg));
    bool dialogKey = (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_CHAR) && IsDialogKey(key) &&
                     !(wants & DLGC_WANTALLKEYS) && !(key == VK_TAB && (wants & DLGC_WANTTAB)) &&
                     !(IsArrow(key) && (wants & DLGC_WANTARROWS));
    if (lpMsg->message == WM_KEYDOWN && dialogKey) {
        switch (key) {
        case VK_TAB: MoveFocus(hDlg, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : 1, true); break;
        case VK_RETURN: Enter(hDlg); break;
        case VK_ESCAPE: Command(hDlg, IDCANCEL); break;
        default: MoveFocus(hDlg, key == VK_LEFT || key == VK_UP ? -1 : 1, false); break;
        }
        return TRUE;
    }
    if (lpMsg->message == WM_CHAR && dialogKey) return TRUE;  // the character of a key taken above
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
