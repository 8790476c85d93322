// Private to platform/: the buttons of a message box type and the one it takes by default.
#pragma once

#include "platform/winapi.h"

#include <vector>

namespace user {

// The button a box of this type takes when nobody chooses (MB_DEFBUTTONn picks among its buttons).
int DefaultMessageBoxButton(UINT type);
// The buttons of a box of this type, left to right.
std::vector<int> MessageBoxButtons(UINT type);
// "OK", "Cancel", "Yes", ... for a button's IDxxx value.
const char *MessageBoxButtonName(int button);

}  // namespace user
