// The Win32 code of a failed stream write on Windows: the run-time library keeps the system's
// code of the failed WriteFile in _doserrno.
#include "system/streamerror.h"

#include <cstdlib>

DWORD StreamWriteErrorCode()
{
    // 0 when the system wrote nothing without an error, which the library takes for a full disk.
    return _doserrno ? (DWORD)_doserrno : (DWORD)ERROR_DISK_FULL;
}
