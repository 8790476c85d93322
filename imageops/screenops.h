// Small steps every image operation shares: the flush read and the Escape test.
#pragma once

#include "platform/winapi.h"

// GetPixel at (2, 1): returns once the drawing queued on the DC is done.
void FlushRead(HDC dc);
// The same on a DC of the main window got and released here.
void FlushReadMainWindow();
// The Escape key's state, widened from 16 bits with its sign (EscapeBaseline is one such).
int ReadEscapeState();
// EscapeBaseline for a run: a first read takes the key's "pressed since the last read" bit of a
// press made before the run (on a panel, on a help dialog), which would otherwise differ
// from every later read and stop the run at once; the second read is kept.
void TakeEscapeBaseline();
// True when the Escape key's state differs from EscapeBaseline.
bool EscapeChanged();
// EscapeChanged, and when it is, ErrorText becomes "Escape Pressed".
[[nodiscard]] bool StopOnEscape();
// StretchDIBits' failure value, compared as the int it returns (GDI_ERROR is a long constant).
inline bool IsGdiError(int result) { return result == (int)GDI_ERROR; }
