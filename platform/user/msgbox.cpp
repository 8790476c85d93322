// MessageBoxA: delivers what is queued when it opens, then takes the test desktop's answer, the
// presenter's, or shows the box as a dialog for a person to answer.
#include "platform/user/user.h"
#include "platform/presenter/presenter.h"

using namespace user;

int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType)
{
    EnsureStarted();
    // A box whose owner is no window (one destroyed included) is refused and nothing shows, as
    // with any Win32 call given a handle that names no window; failure is 0, as MessageBox says.
    if (hWnd && !IsWindow(hWnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const char *text = lpText ? lpText : "";
    const char *caption = lpCaption ? lpCaption : "Error";
    // Like a real box's own loop, deliver the messages waiting at the moment it opens (so a
    // command posted before it runs while it is shown), without waiting for new ones.
    unsigned long openedAt = LastPostedSerial();
    MSG m;
    while (TakePostedUpTo(openedAt, &m)) {
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        DispatchMessageA(&m);
    }
    int answer;
    if (!TakeMessageBoxAnswer(&answer)) answer = layer::CurrentPresenter().messageBox(text, caption, uType);
    if (answer == 0) answer = RunMessageBoxDialog(hWnd, text, caption, uType);
    RecordMessageBox(BoxSeen{text, caption, uType, hWnd, answer});
    return answer;
}
