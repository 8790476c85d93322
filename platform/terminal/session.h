// The terminal an unattended run was started from: its keys reach GetAsyncKeyState, and the
// stop signals (SIGINT, SIGTERM, SIGHUP) end the run cleanly.
//
// Only the executable attaches it, so tests that link the layer keep their terminal as it is.
// When standard input is a terminal in the foreground, its modes change to unechoed,
// unbuffered input (Ctrl-C still signals) and are given back on every way out, crashes
// included. A stop signal is an Escape press for the next read of the key; outside a run it
// is the quit message. If no read comes within a few seconds, or a second signal arrives,
// the image files are deleted from the signal handler and the process ends by the signal.
#pragma once

namespace layer {

// Before WinMain: takes the terminal and installs the signal handlers.
void AttachTerminal();
// After WinMain: gives the terminal back. When a stop signal ended the program, ends the
// process by that signal (the shell sees the conventional status); otherwise returns exitCode.
int DetachTerminal(int exitCode);
// GetAsyncKeyState, before it reads vKey: keys typed since (when readKeys), and a stop signal
// waiting (for a read of the Escape key) become presses of the Escape key.
void PollTerminal(int vKey, bool readKeys);
// WaitMessage, with no message waiting: reads keys; a stop signal waiting is turned into the
// quit message. True when it posted one.
bool QuitOnStopSignal();
// Blocks for at most timeoutMs until the terminal has input or a signal arrives.
void WaitForTerminal(int timeoutMs);

}  // namespace layer
