// Start-up: everything WinMain does, from the window class to the main loop.
#pragma once

#include "platform/winapi.h"

// Returns the program's exit status (WinMain returns it unchanged).
int StartUp(HINSTANCE instance, LPSTR commandLine);
