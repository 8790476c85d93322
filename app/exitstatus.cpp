// The program's exit status: the notes of how the start and the run ended, and the decision.
#include "app/exitstatus.h"

namespace {

bool RunFailed;
bool StartFailed;

}  // namespace

void NoteRunFailed() { RunFailed = true; }

void NoteStartFailed() { StartFailed = true; }

void ForgetExitNotes() { RunFailed = StartFailed = false; }

int ProgramExitStatus(int quitCode)
{
    if (StartFailed) return ExitCouldNotStart;
    if (RunFailed) return ExitRunFailed;
    return quitCode;
}
