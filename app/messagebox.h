// The one way the program shows a message box, so that an unattended run never waits for one.
#pragma once

#include "platform/winapi.h"

// MessageBoxA as it stands. Under AUTO nobody is there to answer: no box is shown, the line is
// told on standard error instead (where the program has one), and the box's default button is
// returned, OK, or Yes for the program's one question.
int ProgramMessageBox(HWND owner, const char *text, const char *caption, UINT type);
