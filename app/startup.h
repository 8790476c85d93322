// Start-up: everything WinMain does, from the window class to the main loop.
#pragma once

#include "platform/winapi.h"

// Everything before the automatic start: the window, the ladder, the system description,
// the texts and the batch parameters. 0 when no run can begin (no window, too little memory,
// a memory cap the system refuses); the window is shown when it returns 1.
int BringUpProgram(HINSTANCE instance, LPSTR commandLine);
// BringUpProgram, the automatic start in AUTO mode, then the main loop.
// Returns the program's exit status (WinMain returns it unchanged).
int StartUp(HINSTANCE instance, LPSTR commandLine);
