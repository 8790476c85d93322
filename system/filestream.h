// C streams over files opened by CreateFileA, so that the results log and the display report
// keep the rules every file of the program keeps: a read-only file is refused to every user,
// root too, as Windows refuses it, and a link is followed only as the platform layer allows.
#pragma once

#include "platform/winapi.h"

#include <cstdio>

// The file for appending text, created when missing (also readable, for a look at its end);
// null with the last error set when it cannot be opened.
FILE *OpenAppendStream(const char *name);
// A file of the program's own for reading text, opened without following a link; null with
// the last error set when it cannot be opened.
FILE *OpenOwnFileToRead(const char *name);
// Hands an open file handle over to a C stream with the fopen mode given (the handle is the
// stream's from then on, closed with it); null when that fails, the handle then closed. One
// body per platform.
FILE *StreamOfHandle(HANDLE file, const char *mode);
