// Windows: the window table, CreateWindowExA, DestroyWindow, IsWindow, GetParent.
#include "platform/user/user.h"

#include <algorithm>
#include <map>
#include <memory>

namespace user {
namespace {

std::map<uintptr_t, std::unique_ptr<Window>> windows;
uintptr_t nextHandle = 0x10000;
unsigned long nextSerial = 1;

uintptr_t Key(HWND h) { return reinterpret_cast<uintptr_t>(h); }

void Unlink(Window &w)
{
    if (Window *p = Find(w.parent))
        p->children.erase(std::remove(p->children.begin(), p->children.end(), w.handle), p->children.end());
}

// Frees the entry after the last message; the presenter hears of a closed panel.
void Forget(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w) return;
    MirrorDestroyed(*w);
    Unlink(*w);
    ForgetFocus(hwnd);
    windows.erase(Key(hwnd));
    layer::CountDown(layer::Kind::Window);
}

// WM_DESTROY goes to a window before its children, WM_NCDESTROY after them.
void DestroyTree(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w) return;
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    w = Find(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) {
        if (Window *c = Find(child); c && !c->destroying) {
            c->destroying = true;
            DestroyTree(child);
        }
    }
    if (Find(hwnd)) SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    Forget(hwnd);
}

}  // namespace

Window *Find(HWND hwnd)
{
    auto it = windows.find(Key(hwnd));
    return it == windows.end() ? nullptr : it->second.get();
}

std::vector<Window *> AllWindows()
{
    std::vector<Window *> all;
    for (auto &entry : windows)
        all.push_back(entry.second.get());  // handles grow with creation
    return all;
}

Window *TopLevelOf(Window *w)
{
    while (w && IsChildWindow(*w))
        w = Find(w->parent);
    return w;
}

bool Destroy(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w) return false;
    if (w->destroying) return true;
    w->destroying = true;
    // Owned windows go first, as Windows does when their owner is destroyed.
    if (!IsChildWindow(*w)) {
        std::vector<HWND> all;
        for (Window *other : AllWindows())
            all.push_back(other->handle);
        for (HWND other : all)  // looked up again: destroying one may destroy others
            if (Window *o = Find(other); o && o->owner == hwnd && !o->destroying) Destroy(other);
    }
    w = Find(hwnd);
    if (!w) return true;
    if (!IsChildWindow(*w)) HandOnActivation(hwnd);
    w = Find(hwnd);
    if (!w) return true;
    if (w->style & WS_VISIBLE) ShowWindowNow(*w, false);
    DestroyTree(hwnd);
    return true;
}

}  // namespace user

using namespace user;

HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam)
{
    EnsureStarted();
    const WindowClass *cls = FindClass(lpClassName);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    Window *parent = Find(hWndParent);
    if (hWndParent && !parent) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    bool child = (dwStyle & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(1406);  // ERROR_TLW_WITH_WSCHILD
        return nullptr;
    }
    auto w = std::make_unique<Window>();
    w->handle = reinterpret_cast<HWND>(nextHandle++);
    w->serial = nextSerial++;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = dwStyle & ~static_cast<DWORD>(WS_VISIBLE);  // shown once created, below
    w->exStyle = dwExStyle;
    w->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    if (child) {
        w->parent = hWndParent;
        w->id = static_cast<int>(reinterpret_cast<intptr_t>(hMenu));
    } else {
        Window *owner = TopLevelOf(parent);
        w->owner = owner ? owner->handle : nullptr;
        w->menu = hMenu ? hMenu : (cls->menuName ? LoadMenuA(cls->instance, cls->menuName) : nullptr);
    }
    if (X == CW_USEDEFAULT) X = Y = 0;
    if (nWidth == CW_USEDEFAULT) {
        nWidth = layer::Screen().width * 3 / 4;
        nHeight = layer::Screen().height * 3 / 4;
    }
    w->rect = RECT{X, Y, X + nWidth, Y + nHeight};
    HWND hwnd = w->handle;
    windows[Key(hwnd)] = std::move(w);
    layer::CountUp(layer::Kind::Window);
    if (parent) parent->children.push_back(hwnd);

    CREATESTRUCTA cs{lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
                     lpWindowName, lpClassName, dwExStyle};
    // The frame is settled between the two creation messages, as on Windows. The layer keeps
    // the frame the style gives: no window procedure of the program answers WM_NCCALCSIZE.
    RECT proposed{X, Y, X + nWidth, Y + nHeight};
    bool created = SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) != 0;
    if (created && Find(hwnd)) SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&proposed));
    if (!created || (Find(hwnd) && SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)) {
        Destroy(hwnd);  // the window procedure refused the creation
        return nullptr;
    }
    Window *made = Find(hwnd);
    if (!made) return nullptr;
    if (!child && (dwStyle & WS_MAXIMIZE)) {
        RECT maximized = MaximizedRect(hwnd);
        if (!(made = Find(hwnd))) return nullptr;
        made->rect = maximized;
    }
    if (dwStyle & WS_VISIBLE) ShowWindowNow(*made, true);
    return Find(hwnd) ? hwnd : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd)
{
    if (Destroy(hWnd)) return TRUE;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL WINAPI IsWindow(HWND hWnd) { return Find(hWnd) != nullptr; }

// The parent of a child window; the owner of a pop-up; nothing for an overlapped window.
HWND WINAPI GetParent(HWND hWnd)
{
    Window *w = Find(hWnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (IsChildWindow(*w)) return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}
