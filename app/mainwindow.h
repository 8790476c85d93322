// The main window: its procedure (paint step and menu commands) and the help dialogs.
#pragma once

#include "platform/winapi.h"

// Command numbers of the menu "GenericMenu" and of the panels' posted commands.
enum MenuCommand {
    CmdAbout = 1,
    CmdDescription = 3,
    CmdBatchHelp = 4,
    CmdVersionInfo = 5,
    CmdExit = 9,
    CmdLastResults = 10,
    CmdRunTests = 12,
    CmdSelectResults = 15,
};

extern "C" LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Frame and white fill of the client area, then the current image (also reads ClientRect).
void PaintStep(HWND window);
