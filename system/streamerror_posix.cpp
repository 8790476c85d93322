// The Win32 code of a failed stream write on POSIX: the C library leaves errno, which becomes
// a Win32 code through the layer's one translation, as the layer's own WriteFile reports it.
#include "system/streamerror.h"

#include "platform/posix.h"

#include <cerrno>

DWORD StreamWriteErrorCode() { return layer::Win32ErrorFromErrno(errno); }
