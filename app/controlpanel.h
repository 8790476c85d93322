// The control panel "DIALOG_8" and ShowPanel, which keeps exactly one of the three panels.
#pragma once

#include "platform/winapi.h"

// Destroys whichever panel exists and creates the one the panel selector names (the run
// state's ShowSelectedPanel).
HWND ShowPanel(HWND owner);
// Destroys the control panel if it exists (Run Tests, the help commands, the automatic start).
void DestroyControlPanel();

extern "C" INT_PTR CALLBACK TestPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
