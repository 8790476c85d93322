// The thread's message queue: posting, peeking, waiting, dispatching and sending.
#include "platform/user/user.h"
#include "platform/presenter/presenter.h"
#include "platform/terminal/session.h"

#include <deque>

namespace user {
namespace {

struct Posted {
    MSG msg;
    unsigned long serial;
    bool toFocus = false;  // a key: for the focus of its window when it is taken
};
std::deque<Posted> posted;
unsigned long nextSerial = 1;
bool quitPending = false;
int quitCode = 0;

bool InRange(UINT message, UINT low, UINT high)
{
    return (low == 0 && high == 0) || (message >= low && message <= high);
}

// A filter window admits its own messages and those of its descendants.
bool ForWindow(HWND target, HWND filter)
{
    if (!filter) return true;
    for (Window *w = Find(target); w; w = IsChildWindow(*w) ? Find(w->parent) : nullptr)
        if (w->handle == filter) return true;
    return false;
}

// The first window, in creation order, that is visible and waits for WM_PAINT.
HWND WindowToPaint(HWND filter)
{
    for (Window *w : AllWindows())
        if ((w->updatePending || w->frameInvalid) && IsWindowVisible(w->handle) && ForWindow(w->handle, filter))
            return w->handle;
    return nullptr;
}

}  // namespace

void EmptyQueue()
{
    posted.clear();
    quitPending = false;
    quitCode = 0;
}

void PostNext(const MSG &m) { posted.push_front(Posted{m, nextSerial++}); }

void PostKey(const MSG &m) { posted.push_back(Posted{m, nextSerial++, true}); }

unsigned long LastPostedSerial() { return nextSerial - 1; }

bool TakePostedUpTo(unsigned long serial, MSG *msg)
{
    if (posted.empty() || posted.front().serial > serial) return false;
    *msg = posted.front().msg;
    posted.pop_front();
    return true;
}

}  // namespace user

using namespace user;

BOOL WINAPI PostMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    if (hWnd && !Find(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{hWnd, Msg, wParam, lParam, 0, POINT{0, 0}};
    posted.push_back(Posted{m, nextSerial++});
    return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode)
{
    quitPending = true;
    quitCode = nExitCode;
}

// Posted messages first, then the quit request, then WM_PAINT for invalid windows, as Windows
// orders them; WM_PAINT stays until the window is validated.
BOOL WINAPI PeekMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg)
{
    if (!lpMsg) return FALSE;
    bool remove = (wRemoveMsg & PM_REMOVE) != 0;
    layer::TakeDisplayInput(0);  // a display's clicks and keys join the queue here, as on Windows
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        // A key goes where the focus is when it is read, as a keyboard's messages do: keys
        // before it may have moved the focus.
        if (it->toFocus)
            if (Window *focus = Find(GetFocus()); focus && IsWindowVisible(focus->handle)) it->msg.hwnd = focus->handle;
        if (!InRange(it->msg.message, wMsgFilterMin, wMsgFilterMax)) continue;
        if (hWnd && !ForWindow(it->msg.hwnd, hWnd)) continue;
        *lpMsg = it->msg;
        if (remove) posted.erase(it);
        return TRUE;
    }
    if (quitPending && !hWnd && InRange(WM_QUIT, wMsgFilterMin, wMsgFilterMax)) {
        *lpMsg = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0, 0, POINT{0, 0}};
        if (remove) quitPending = false;
        return TRUE;
    }
    if (InRange(WM_PAINT, wMsgFilterMin, wMsgFilterMax)) {
        if (HWND paint = WindowToPaint(hWnd)) {
            *lpMsg = MSG{paint, WM_PAINT, 0, 0, 0, POINT{0, 0}};
            return TRUE;
        }
    }
    return FALSE;
}

// With nothing to wait for and nobody at a display, the program would wait for ever: it is
// told to quit instead (exit code 2), with a line saying why (once). Tests drive the loop
// themselves, so under the test desktop an empty queue returns at once.
BOOL WINAPI WaitMessage(void)
{
    MSG m;
    if (PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE) || TestDeskInUse()) return TRUE;
    if (layer::QuitOnStopSignal()) return TRUE;  // Ctrl-C or kill while idle: Cleanup, then the end
    const layer::Presenter &p = layer::CurrentPresenter();
    if (p.interactive) {
        // A display presenter posts its input into the queue; look again soon, or at once
        // when a signal or a key arrives.
        if (!layer::TakeDisplayInput(10)) layer::WaitForTerminal(10);
        return TRUE;
    }
    static bool told = false;
    if (!told) p.notice("pelrx: no display: nobody can work the panels; start with AUTO for an unattended run");
    told = true;
    PostQuitMessage(2);
    return TRUE;
}

BOOL WINAPI GetMessageA(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax)
{
    if (!lpMsg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    while (!PeekMessageA(lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, PM_REMOVE)) {
        if (TestDeskInUse()) {
            // Nothing will ever arrive on the test's thread: fail instead of spinning.
            SetLastError(ERROR_INVALID_FUNCTION);
            return -1;
        }
        WaitMessage();
    }
    return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT WINAPI DispatchMessageA(const MSG *lpMsg)
{
    if (!lpMsg || !Find(lpMsg->hwnd)) return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam)
{
    Window *w = Find(hWnd);
    if (!w || !w->proc) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    LRESULT result = w->proc(hWnd, Msg, wParam, lParam);
    if (Msg == LB_ADDSTRING || Msg == LB_INSERTSTRING) MirrorListText(hWnd, Msg, lParam);
    return result;
}
