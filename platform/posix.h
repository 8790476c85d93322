// The few services of our POSIX layer that the program's POSIX-only bodies (the files of its
// folders that end in _posix.cpp) need beside winapi.h: the Win32 code of an errno, so that a
// failed write of the C library reads as the layer's own calls report it, and a file handle
// handed over to a C stream. The Windows program has no such layer; the program includes
// nothing else of platform/.
#pragma once

#include "platform/winapi.h"

namespace layer {

// Errors: the one place where errno becomes a Win32 code (kernel/errors.cpp).
DWORD Win32ErrorFromErrno(int err);

// The descriptor of a file handle of CreateFileA, which the handle gives up (it is gone after
// this), as _open_osfhandle takes a handle over into a C stream on Windows; -1 for no such
// handle (kernel/files.cpp).
int HandOverDescriptor(HANDLE handle);

}  // namespace layer
