// The progress panels: the bar panel around interruptible work, the text panel around the rest.
#include "imageops/progress.h"

#include "app/failure.h"
#include "app/fatalerror.h"
#include "app/runstate.h"
#include "resources/ids.h"

#include <cstdarg>
#include <cstdio>

char PanelText[100];
HWND PanelWindow;
HWND PanelBar;

namespace {

INT_PTR ShowPanelText(HWND dialog, UINT message, int listBox)
{
    if (message != WM_INITDIALOG) return FALSE;
    SendDlgItemMessageA(dialog, listBox, LB_ADDSTRING, 0, (LPARAM)PanelText);
    return TRUE;
}

// The work after a panel dispatches no messages, so its queued paint would come only after
// the work: the panel and its controls are painted now. Wine hands what a window painted to
// the X display only when the thread looks at its queue or polls a key, so the queue is looked
// at as well, for the panel's paint message that the painting has just taken: nothing is
// removed or dispatched.
void PaintPanelNow()
{
    UpdateWindow(PanelWindow);
    MSG none;
    PeekMessageA(&none, PanelWindow, WM_PAINT, WM_PAINT, PM_NOREMOVE);
}

}  // namespace

extern "C" INT_PTR CALLBACK ProgressProc(HWND dialog, UINT message, WPARAM, LPARAM)
{
    return ShowPanelText(dialog, message, IDC_BAR_LIST);
}

extern "C" INT_PTR CALLBACK ProgressProc2(HWND dialog, UINT message, WPARAM, LPARAM)
{
    return ShowPanelText(dialog, message, IDC_TEXT_LIST);
}

int startProgress(int range, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(PanelText, sizeof PanelText, format, arguments);
    va_end(arguments);
    PanelWindow = CreateDialogParamA(ProgramInstance, "Progress", MainWindow, ProgressProc, 0);
    InitCommonControls();
    RECT client = {0, 0, 0, 0};
    GetClientRect(PanelWindow, &client);
    PanelBar =
        CreateWindowExA(0, "msctls_progress32", nullptr, WS_CHILD | WS_VISIBLE, client.left + 10, client.bottom / 2,
                        client.right - 15, 20, PanelWindow, nullptr, ProgramInstance, nullptr);
    if (PanelBar) {
        SendMessageA(PanelBar, PBM_SETRANGE, 0, MAKELPARAM(0, range));
        PaintPanelNow();
        return 1;
    }
    // Given back for the caller, whose own message names the same code: the cleanup of the
    // fatal path (its file deletions) replaces it.
    const DWORD code = GetLastError();
    FailCall("Create Progress Window Failed");
    FatalError();
    SetLastError(code);
    return 0;
}

int CloseProgressPanel()
{
    if (PanelBar) {
        DestroyWindow(PanelBar);
        PanelBar = nullptr;
    }
    if (PanelWindow) {
        DestroyWindow(PanelWindow);
        PanelWindow = nullptr;
    }
    return 1;
}

void OpenTextPanel(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(PanelText, sizeof PanelText, format, arguments);
    va_end(arguments);
    PanelWindow = CreateDialogParamA(ProgramInstance, "Progress2", MainWindow, ProgressProc2, 0);
    PaintPanelNow();
}

void SetBarStep() { SendMessageA(PanelBar, PBM_SETSTEP, 1, 0); }

void StepBar() { SendMessageA(PanelBar, PBM_STEPIT, 0, 0); }
