// How a failing call is reported: the system's code is read first, then the memory is
// sampled, then the message is formatted into ErrorText.
#pragma once

#include "platform/winapi.h"

// GetLastError, then a MemoryMonitor sample; returns the code.
DWORD ReadFailureCode();
// printf-style into ErrorText (cut at its size).
void SetErrorText(const char *format, ...) __attribute__((format(printf, 1, 2)));
