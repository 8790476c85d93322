// Dialogs from the program's templates: CreateDialogParamA, DialogBoxParamA, EndDialog, and the
// window procedure of the dialog class.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <string>

namespace user {
namespace {

// Dialog units with the dialog font's base units: x / 4 and y / 8 of them, rounded as
// MapDialogRect rounds.
int PixelsX(int dlu) { return (dlu * gdi::DialogBaseUnits().cx + 2) / 4; }
int PixelsY(int dlu) { return (dlu * gdi::DialogBaseUnits().cy + 4) / 8; }

// A modal frame is a dialog frame with no system-menu icon in its caption.
DWORD FrameStyle(const layer::ResDialog &t)
{
    return t.exStyle | ((t.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
}

// The three-dimensional look of Windows 95 dialogs (the look DS_3DLOOK asks for, which later
// Windows gives every dialog): a control's border becomes a sunken client edge.
void ThreeDimensional(DWORD *style, DWORD *exStyle)
{
    if (!(*style & WS_BORDER)) return;
    *style &= ~static_cast<DWORD>(WS_BORDER);
    *exStyle |= WS_EX_CLIENTEDGE;
}

// The template's size is the client area's; its position is the dialog's upper-left corner
// (its frame's) in the owner's client area, or on the screen with DS_ABSALIGN or without an
// owner, as on Windows: a panel at the top of the main window leaves its menu bar free.
// DS_CONTROL dialogs are placed the same way: they are top-level windows here, with caption
// and frame as styled.
RECT DialogWindowRect(const layer::ResDialog &t, Window *owner)
{
    RECT in = NonClientInsets(t.style, false, FrameStyle(t));
    POINT origin{0, 0};
    if (owner && !(t.style & DS_ABSALIGN)) origin = ClientOriginOnScreen(*owner);
    int x = origin.x + PixelsX(t.x);
    int y = origin.y + PixelsY(t.y);
    if (t.style & DS_CENTER) {
        const layer::Surface &screen = layer::Screen();
        x = (screen.width - PixelsX(t.cx)) / 2 - in.left;
        y = (screen.height - PixelsY(t.cy)) / 2 - in.top;
    }
    return RECT{x, y, x + in.left + PixelsX(t.cx) + in.right, y + in.top + PixelsY(t.cy) + in.bottom};
}

HWND MakeDialog(HINSTANCE instance, const layer::ResDialog *t, HWND parent, DLGPROC proc, LPARAM param, bool modal)
{
    EnsureStarted();
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    Window *owner = TopLevelOf(Find(parent));
    if (parent && !owner) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    RECT r = DialogWindowRect(*t, owner);
    DWORD style = t->style & ~static_cast<DWORD>(WS_CHILD | WS_VISIBLE);
    HWND dlg = CreateWindowExA(FrameStyle(*t), "#32770", t->caption, style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, owner ? owner->handle : nullptr, nullptr, instance, nullptr);
    Window *w = Find(dlg);
    if (!w) return nullptr;
    w->isDialog = true;
    w->dialogProc = proc;
    w->modal = modal;
    w->templateName = !t->name || IS_INTRESOURCE(t->name) ? std::to_string(t->numericId) : t->name;
    HWND firstTabStop = nullptr;
    for (int i = 0; i < t->controlCount; ++i) {
        const layer::ResControl &c = t->controls[i];
        DWORD controlStyle = c.style, controlExStyle = c.exStyle;
        ThreeDimensional(&controlStyle, &controlExStyle);
        // A DIALOG template holds each control's number in 16 bits: -1 is the control 0xFFFF.
        HWND control = CreateWindowExA(
            controlExStyle, c.className, c.text, controlStyle, PixelsX(c.x), PixelsY(c.y), PixelsX(c.cx), PixelsY(c.cy),
            dlg, reinterpret_cast<HMENU>(static_cast<intptr_t>(static_cast<WORD>(c.id))), instance, nullptr);
        if (!control && !(t->style & DS_NOFAILCREATE)) {
            Destroy(dlg);
            return nullptr;
        }
        if (control && !firstTabStop && (c.style & WS_TABSTOP)) firstTabStop = control;
    }
    if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTabStop), param) && Find(firstTabStop))
        SetFocus(firstTabStop);
    w = Find(dlg);
    if (!w) return nullptr;
    if ((t->style & WS_VISIBLE) && !w->ended) ShowWindowNow(*w, true);
    return dlg;
}

// Dispatches every message of the thread, to any window, until the dialog ends. A quit
// request ends the loop and stays queued for the caller's loop.
void RunModalLoop(HWND dlg)
{
    for (Window *w = Find(dlg); w && !w->ended; w = Find(dlg)) {
        MSG m;
        if (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            if (!IsDialogMessageA(dlg, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
            continue;
        }
        if (!TestDeskInUse()) {
            WaitMessage();
            continue;
        }
        std::function<void(HWND)> action;
        if (TakeModalIdleAction(&action)) {
            action(dlg);
            continue;
        }
        // A test that left the dialog nothing to do would hang here: end it and say so.
        std::string line = "testdesk: modal dialog \"" + w->templateName + "\" has nothing to do; ended with IDCANCEL";
        layer::CurrentPresenter().notice(line.c_str());
        EndDialog(dlg, IDCANCEL);
    }
}

}  // namespace

// The dialog procedure answers first; what it leaves (returns FALSE for) gets the default
// dialog handling: the close box turns into IDCANCEL, the rest goes to DefWindowProcA.
LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window *w = Find(hwnd);
    if (w && w->dialogProc) {
        INT_PTR handled = w->dialogProc(hwnd, msg, wParam, lParam);
        if (msg == WM_INITDIALOG) return handled;
        if (handled) return 0;
    }
    if (msg == DM_GETDEFID) return DefaultButtonId(hwnd);
    if (msg == WM_CLOSE) {
        HWND cancel = nullptr;
        if (Window *d = Find(hwnd))
            for (HWND child : d->children)
                if (Window *c = Find(child); c && c->id == IDCANCEL) cancel = child;
        PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

INT_PTR DialogBoxFromTemplate(HINSTANCE instance, const layer::ResDialog *t, HWND parent, DLGPROC proc, LPARAM param)
{
    HWND dlg = MakeDialog(instance, t, parent, proc, param, true);
    if (!dlg) return parent && !Find(parent) ? 0 : -1;
    // The owner takes no input while the dialog is open.
    Window *owner = Find(Find(dlg)->owner);
    HWND ownerHandle = owner ? owner->handle : nullptr;
    bool ownerWasEnabled = owner && !(owner->style & WS_DISABLED);
    if (ownerWasEnabled) owner->style |= WS_DISABLED;
    if (Window *w = Find(dlg); w && !w->ended && !(w->style & WS_VISIBLE)) ShowWindowNow(*w, true);
    RunModalLoop(dlg);
    Window *w = Find(dlg);
    INT_PTR result = w && w->ended ? w->endResult : 0;
    Destroy(dlg);
    if (ownerWasEnabled)
        if (Window *o = Find(ownerHandle)) o->style &= ~static_cast<DWORD>(WS_DISABLED);
    return result;
}

}  // namespace user

using namespace user;

HWND WINAPI CreateDialogParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    EnsureStarted();
    return MakeDialog(hInstance, FindDialogTemplate(lpTemplateName), hWndParent, lpDialogFunc, dwInitParam, false);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc,
                               LPARAM dwInitParam)
{
    EnsureStarted();
    return DialogBoxFromTemplate(hInstance, FindDialogTemplate(lpTemplateName), hWndParent, lpDialogFunc, dwInitParam);
}

LONG WINAPI GetDialogBaseUnits(void)
{
    SIZE units = gdi::DialogBaseUnits();
    return MAKELONG(units.cx, units.cy);
}

BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult)
{
    Window *w = Find(hDlg);
    if (!w || !w->isDialog) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    w->ended = true;
    w->endResult = nResult;
    if (w->style & WS_VISIBLE) ShowWindowNow(*w, false);
    return TRUE;
}

// Every dialog here has the system font, so its dialog units are the system's.
BOOL WINAPI MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    Window *w = Find(hDlg);
    if (!w || !w->isDialog || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = RECT{PixelsX(lpRect->left), PixelsY(lpRect->top), PixelsX(lpRect->right), PixelsY(lpRect->bottom)};
    return TRUE;
}
