// Private to platform/presenter: the X11 presenter, for the choice of presenter.
#pragma once

#include "platform/gdi/displaydraw.h"
#include "platform/presenter/presenter.h"

namespace layer::x11 {

// Opens the display that DISPLAY names; null when it is unset, does not open, or has a
// screen format this presenter cannot draw on (said on standard error).
const Presenter *OpenPresenter();
// GDI's drawing on the display's windows.
const gdi::DisplayDraw &Drawing();
// Handles the display's events, first waiting up to timeoutMs for one; always true.
bool TakeInput(int timeoutMs);

}  // namespace layer::x11
