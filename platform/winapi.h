// The one header the program includes for the platform API: the real Win32 headers on
// Windows, our own declarations of the same names, signatures and values elsewhere.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#else
#include "platform/api/wintypes.h"
#include "platform/api/kernel32.h"
#include "platform/api/gdi32.h"
#include "platform/api/user32.h"
#include "platform/api/comctl32.h"
#include "platform/api/comdlg32.h"
#endif
