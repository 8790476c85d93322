// Lines of the panels' list boxes: tables of a label and its figure, or of several figures,
// whose columns a TAB separates and the box's tab stops line up.
#pragma once

#include "platform/winapi.h"

// The column separator of a list box line.
constexpr char Tab = 9;

// Adds text as the last line of the dialog's list box list.
void AddLine(HWND dialog, int list, const char *text);
