// Reading a failing call's code and formatting the failure's message into ErrorText.
#include "app/failure.h"

#include "app/runstate.h"
#include "system/memmonitor.h"

#include <cstdarg>
#include <cstdio>

DWORD ReadFailureCode()
{
    // The code first: the memory sample makes system calls of its own that may overwrite it.
    DWORD code = GetLastError();
    MemoryMonitor::Sample();
    return code;
}

void SetErrorText(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(ErrorText, sizeof ErrorText, format, arguments);
    va_end(arguments);
}
