// Window classes: RegisterClassA, UnregisterClassA, lookup by name, and the layer's first use.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

#include <strings.h>

#include <list>

namespace user {
namespace {

std::list<WindowClass> classes;  // a list, so that windows can keep pointers to their class
ATOM nextAtom = 0xC000;

bool SameName(LPCSTR a, const std::string &b) { return strcasecmp(a, b.c_str()) == 0; }

}  // namespace

LRESULT CALLBACK DialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void EnsureStarted()
{
    static bool started = false;
    if (started) return;
    started = true;
    gdi::LoadMemoryFonts();  // now, so that no timed work waits for the fonts
    WNDCLASSA dialog{};
    dialog.lpfnWndProc = DialogWindowProc;
    dialog.hbrBackground = reinterpret_cast<HBRUSH>(15 + 1);  // the face colour of dialogs
    dialog.lpszClassName = "#32770";
    RegisterClassA(&dialog);
    RegisterMenuClass();
    layer::RegisterControlClasses();
}

const WindowClass *FindClass(LPCSTR name)
{
    if (!name) return nullptr;
    for (const WindowClass &c : classes) {
        if (IS_INTRESOURCE(name) ? c.atom == LOWORD(name) : SameName(name, c.name)) return &c;
    }
    return nullptr;
}

}  // namespace user

ATOM WINAPI RegisterClassA(const WNDCLASSA *lpWndClass)
{
    user::EnsureStarted();
    if (!lpWndClass || !lpWndClass->lpszClassName || IS_INTRESOURCE(lpWndClass->lpszClassName) ||
        !lpWndClass->lpfnWndProc || lpWndClass->cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (user::FindClass(lpWndClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    user::WindowClass c;
    c.name = lpWndClass->lpszClassName;
    c.style = lpWndClass->style;
    c.proc = lpWndClass->lpfnWndProc;
    c.windowExtra = lpWndClass->cbWndExtra;
    c.instance = lpWndClass->hInstance;
    c.icon = lpWndClass->hIcon;
    c.cursor = lpWndClass->hCursor;
    c.background = lpWndClass->hbrBackground;
    if (lpWndClass->lpszMenuName && !IS_INTRESOURCE(lpWndClass->lpszMenuName)) {
        c.menuNameText = lpWndClass->lpszMenuName;
    } else {
        c.menuName = lpWndClass->lpszMenuName;
    }
    c.atom = user::nextAtom++;
    user::classes.push_back(std::move(c));
    user::WindowClass &stored = user::classes.back();
    if (!stored.menuNameText.empty()) stored.menuName = stored.menuNameText.c_str();
    return stored.atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance)
{
    (void)hInstance;
    const user::WindowClass *c = user::FindClass(lpClassName);
    if (!c) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    for (user::Window *w : user::AllWindows()) {
        if (w->cls == c) {
            SetLastError(1412);  // ERROR_CLASS_HAS_WINDOWS
            return FALSE;
        }
    }
    user::classes.remove_if([c](const user::WindowClass &k) { return &k == c; });
    return TRUE;
}
