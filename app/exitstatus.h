// The program's exit status, decided here alone, so that a script can tell the ways a start
// ends apart: 0 a run that finished (or a session left without a failure), 1 a run that ended
// on the error path or lost its log, 2 a start that could not run. A stop from the terminal
// ends the POSIX program by its signal instead (the shell reads 128 + the signal, 130 for
// Ctrl-C): the terminal code of the layer raises it again once the cleanup has run.
#pragma once

constexpr int ExitRunFailed = 1;
constexpr int ExitCouldNotStart = 2;

// The fatal error path ran, or a write of the results log failed.
void NoteRunFailed();
// Start-up stopped before any run could begin.
void NoteStartFailed();
// A fresh program start forgets both (ResetRunState calls it).
void ForgetExitNotes();
// What WinMain returns. quitCode is the wParam of the quit message that ended the loop (the
// layer's 2 for an interactive start that nobody can answer), 0 when the loop ended otherwise;
// a failed start outweighs a failed run, and either outweighs the quit code.
int ProgramExitStatus(int quitCode);
