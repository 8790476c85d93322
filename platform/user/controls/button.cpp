// The "BUTTON" class: push buttons and check boxes (automatic or not).
#include "user/controls/controls.h"

#include <map>

namespace layer::controls {

namespace {

std::map<HWND, UINT> checkStates;  // BST_CHECKED or BST_UNCHECKED per check box

// The low four bits of the style choose the kind of button.
LONG KindOf(HWND button) { return GetWindowLongA(button, GWL_STYLE) & 0x0F; }

bool IsCheckBox(HWND button) {
    LONG kind = KindOf(button);
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX;
}

UINT CheckOf(HWND button) {
    auto found = checkStates.find(button);
    return found == checkStates.end() ? BST_UNCHECKED : found->second;
}

void SetCheck(HWND button, UINT state) {
    checkStates[button] = state == BST_CHECKED ? BST_CHECKED : BST_UNCHECKED;
    InvalidateRect(button, nullptr, TRUE);
}

void Click(HWND button) {
    LONG kind = KindOf(button);
    if (kind == BS_GROUPBOX) return;  // a frame with a title; nothing to press
    if (kind == BS_AUTOCHECKBOX)
        SetCheck(button, CheckOf(button) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    // The parent reads the new state in its handler, and may destroy the button there.
    NotifyParent(button, BN_CLICKED);
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case BM_CLICK:
        Click(hwnd);
        return 0;
    case BM_GETCHECK:
        return IsCheckBox(hwnd) ? CheckOf(hwnd) : BST_UNCHECKED;
    case BM_SETCHECK:
        if (IsCheckBox(hwnd)) SetCheck(hwnd, static_cast<UINT>(wParam));
        return 0;
    case WM_PAINT:
        PaintPlainFrame(hwnd);
        return 0;
    case WM_NCDESTROY:
        checkStates.erase(hwnd);
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
