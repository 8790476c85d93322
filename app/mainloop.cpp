// The main loop that steps a run between messages, and the automatic start.
#include "app/mainloop.h"

#include "app/controlpanel.h"
#include "app/exitstatus.h"
#include "app/fatalerror.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "engine/runphase.h"
#include "engine/startrun.h"
#include "imageops/holders.h"
#include "results/resultslog.h"

namespace {

// One phase of the run, and what follows it: the next phase, the next size or the end of
// the run. True when an AUTO run has ended and the loop must leave.
bool StepRun()
{
    PutUpWaitCursor();
    const bool done = RunPhase();
    RestoreSavedCursor();
    if (!done || QuitRequested) return false;  // the fatal error path ended the run; nothing more of it may run
    if (++Phase != EndOfRunPhase) return false;
    ++SizeIndex;
    if (DebugTrace && LogIsOpen()) WriteTraceLine("after run", EndOfRunPhase, LadderBytesOrZero(SizeIndex));
    // The TopSizeIndex of this moment: the control panel may have changed it during the run.
    // A raised one counts only while the image the next size enlarges still exists: the load
    // of the size that was the last gave the other slot's image back.
    if (SizeIndex < TopSizeIndex && SeriesSlot().memory) {
        Phase = PhasePrepareEnlargement;
        return false;
    }
    PutUpWaitCursor();
    const bool ended = RunPhase();
    Phase = NoRunPhase;
    RestoreSavedCursor();
    if (!ended || QuitRequested || !AutoMode) return false;
    Cleanup();
    QuitRequested = 1;
    return true;
}

// The panels are modeless dialogs: their keys (Tab, Enter, Escape, the arrows, Space on a
// button) work only when the loop hands the messages to IsDialogMessageA.
bool PanelTakesMessage(MSG *message)
{
    HWND panels[] = {ControlPanelWindow, ResultsPanelWindow, SelectPanelWindow};
    for (HWND panel : panels)
        if (panel && IsDialogMessageA(panel, message)) return true;
    return false;
}

}  // namespace

void PutUpWaitCursor() { SavedCursor = SetCursor(LoadCursorA(nullptr, IDC_WAIT)); }

void RestoreSavedCursor() { SetCursor(SavedCursor); }

int MainLoop()
{
    MSG message = {};
    for (;;) {
        if (QuitRequested) return ProgramExitStatus(0);
        if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            if (message.message == WM_QUIT) {
                Cleanup();
                QuitRequested = 1;
                return ProgramExitStatus((int)message.wParam);
            }
            if (!GetMessageA(&message, nullptr, 0, 0)) return ProgramExitStatus((int)message.wParam);
            if (PanelTakesMessage(&message)) continue;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else if (Phase != NoRunPhase) {
            if (StepRun()) return ProgramExitStatus(0);
        } else if (ShowPanelRequest) {
            ShowPanel(MainWindow);
            ShowPanelRequest = 0;
        } else {
            WaitMessage();
        }
    }
}

int AutomaticStart()
{
    DestroyControlPanel();
    PutUpWaitCursor();
    int started = StartRun();
    RestoreSavedCursor();
    return started;
}
