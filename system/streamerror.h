// The Win32 code of a failed write of a C stream (the results log), one body per platform:
// the run-time library reports it its own way on each.
#pragma once

#include "platform/winapi.h"

// Read at once after the failed write or flush, before any other call can change it.
DWORD StreamWriteErrorCode();
