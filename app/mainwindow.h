// The main window: its procedure (paint step and menu commands) and the help dialogs.
#pragma once

#include "platform/winapi.h"

extern "C" LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Frame and white fill of the client area, then the current image (also reads ClientRect).
void PaintStep(HWND window);
