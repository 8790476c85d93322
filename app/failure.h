// How a failing call is reported: the system's code is read first, then the memory is
// sampled, then the message is formatted into ErrorText with the code at its end.
#pragma once

#include "platform/winapi.h"

#include <cstddef>

// The failure of the call just made: GetLastError first (the memory sample makes system calls
// of its own that may overwrite it), then a MemoryMonitor sample, then ErrorText becomes the
// printf-style text followed by " Error <code> 0x<code>" (cut at its size). Returns 0, what
// the failing operation returns.
int FailCall(const char *format, ...) __attribute__((format(printf, 1, 2)));
// " Error <code in decimal> 0x<code in eight hex digits>" after the text already in out,
// which holds size bytes (cut there): how every failure message names the system's code.
void AppendErrorCode(char *out, size_t size, DWORD code);
// printf-style into ErrorText (cut at its size), for a failure that has no code.
void SetErrorText(const char *format, ...) __attribute__((format(printf, 1, 2)));
