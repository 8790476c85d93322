// Input as messages: the presenter's pointer and keys become WM_LBUTTONDOWN/UP, WM_MOUSEMOVE,
// WM_MOUSEWHEEL, WM_NC* for the non-client parts, and WM_KEYDOWN/UP for the focus, posted to
// the queue as a window system posts them. TranslateMessage adds the WM_CHAR.
#include "platform/user/user.h"

#include <chrono>
#include <cstdlib>

namespace user {
namespace {

bool Contains(const Window &w, POINT screen)
{
    RECT r = WindowRectOnScreen(w);
    return screen.x >= r.left && screen.x < r.right && screen.y >= r.top && screen.y < r.bottom;
}

LPARAM Pack(POINT p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); }

// A disabled window, or one whose top-level window is disabled (the owner of a modal dialog),
// takes no pointer input.
bool TakesInput(HWND hwnd)
{
    for (Window *w = Find(hwnd); w; w = IsChildWindow(*w) ? Find(w->parent) : nullptr)
        if (w->style & WS_DISABLED) return false;
    return Find(hwnd) != nullptr;
}

// A second press on a window of a CS_DBLCLKS class, soon and near the first, is a double click.
constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr int kDoubleClickDistance = 4;
struct Press {
    HWND window = nullptr;
    POINT at{};
    std::chrono::steady_clock::time_point when{};
};
Press lastPress;

UINT PressMessage(const Window &w, POINT screen)
{
    auto now = std::chrono::steady_clock::now();
    bool twice = w.cls && (w.cls->style & CS_DBLCLKS) && lastPress.window == w.handle &&
                 now - lastPress.when <= kDoubleClickTime &&
                 std::abs(screen.x - lastPress.at.x) <= kDoubleClickDistance &&
                 std::abs(screen.y - lastPress.at.y) <= kDoubleClickDistance;
    lastPress = twice ? Press{} : Press{w.handle, screen, now};
    return twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
}

void PostPointer(HWND topLevel, POINT screen, UINT clientMessage, UINT nonClientMessage, WPARAM keys)
{
    HWND target = WindowAtPoint(topLevel, screen);
    if (!target || !TakesInput(target)) return;
    if (clientMessage == WM_LBUTTONDOWN) ActivateWindow(topLevel);
    Window *w = Find(target);
    int hit = HitTest(*w, screen);
    if (hit == HTCLIENT) {
        if (clientMessage == WM_LBUTTONDOWN) clientMessage = PressMessage(*w, screen);
        POINT local = screen;
        ScreenToClient(target, &local);
        PostMessageA(target, clientMessage, keys, Pack(local));
    } else if (hit != HTNOWHERE) {
        PostMessageA(target, nonClientMessage, static_cast<WPARAM>(hit), Pack(screen));
    }
}

// The character a key typed travels in the key message's scan-code bits (16 to 23), where
// TranslateMessage finds it: the presenter's keyboard layout is the one that knows it. Bit 29
// is the context code: Alt is held.
constexpr LPARAM kAltHeld = 1 << 29;
LPARAM KeyData(char typed, bool down, bool alt)
{
    LPARAM data = 1 | (static_cast<LPARAM>(static_cast<unsigned char>(typed)) << 16);
    if (alt) data |= kAltHeld;
    if (!down) data |= static_cast<LPARAM>(0xC0000000u);
    return data;
}

// As on Windows, keys pressed with Alt held, Alt itself and F10 are system keys: they come as
// WM_SYSKEYDOWN and WM_SYSKEYUP, which DefWindowProcA turns into the menu and the close command.
bool SystemKey(int virtualKey, bool alt) { return alt || virtualKey == VK_MENU || virtualKey == VK_F10; }

// The window a disabled window's keys go to: the newest visible enabled window it owns (the
// modal dialog that disabled it). Any other window takes its keys itself.
HWND KeyTarget(HWND hwnd)
{
    Window *w = Find(hwnd);
    if (!w || !(w->style & WS_DISABLED)) return hwnd;
    HWND found = hwnd;
    for (Window *o : AllWindows())
        if (o->owner == hwnd && !o->destroying && IsWindowVisible(o->handle) && !(o->style & WS_DISABLED))
            found = o->handle;
    return found;
}

}  // namespace

HWND WindowAtPoint(HWND topLevel, POINT screen)
{
    Window *w = Find(topLevel);
    if (!w || !(w->style & WS_VISIBLE) || !Contains(*w, screen)) return nullptr;
    for (;;) {
        Window *inner = nullptr;
        for (auto it = w->children.rbegin(); it != w->children.rend() && !inner; ++it)  // the topmost first
            if (Window *c = Find(*it); c && (c->style & WS_VISIBLE) && Contains(*c, screen)) inner = c;
        if (!inner) return w->handle;
        w = inner;
    }
}

}  // namespace user

using namespace user;

void layer::PointerButton(HWND topLevel, POINT screen, bool down)
{
    PostPointer(topLevel, screen, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, down ? WM_NCLBUTTONDOWN : WM_NCLBUTTONUP,
                down ? MK_LBUTTON : 0);
}

void layer::PointerMoved(HWND topLevel, POINT screen)
{
    PostPointer(topLevel, screen, WM_MOUSEMOVE, WM_NCMOUSEMOVE, 0);
}

// The wheel turns the window under the pointer, which passes it on to its parent when it has
// no use for it, as Windows does since it scrolls the windows under the pointer.
void layer::WheelTurned(HWND topLevel, POINT screen, int delta)
{
    HWND target = WindowAtPoint(topLevel, screen);
    if (target && TakesInput(target))
        PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), Pack(screen));
}

// Keys go to the focus, wherever the pointer is, as a Windows keyboard does; with no focus to
// the window the display gave them to (or the modal dialog that holds it). The focus is looked
// at again when the key is read.
void layer::KeyChanged(HWND topLevel, int virtualKey, char typed, bool down)
{
    bool alt = (GetKeyState(VK_MENU) & 0x8000) != 0 && virtualKey != VK_MENU;
    SetKey(virtualKey, down);
    HWND target = GetFocus();
    if (!Find(target) || !IsWindowVisible(target)) target = KeyTarget(topLevel);
    if (!Find(target)) return;
    UINT message = SystemKey(virtualKey, alt) ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    PostKey(MSG{target, message, static_cast<WPARAM>(virtualKey), KeyData(typed, down, alt || virtualKey == VK_MENU), 0,
                POINT{0, 0}});
}

void layer::WindowActivated(HWND topLevel) { ActivateWindow(KeyTarget(topLevel)); }

BOOL WINAPI TranslateMessage(const MSG *lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN)) return FALSE;
    char typed = static_cast<char>((lpMsg->lParam >> 16) & 0xFF);
    if (typed == 0) return FALSE;
    UINT message = lpMsg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    PostNext(MSG{lpMsg->hwnd, message, static_cast<WPARAM>(static_cast<unsigned char>(typed)), lpMsg->lParam, 0,
                 POINT{0, 0}});
    return TRUE;
}
