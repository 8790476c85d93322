// Reading a failing call's code and formatting the failure's message into ErrorText.
#include "app/failure.h"

#include "app/runstate.h"
#include "system/memmonitor.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

int FailCall(const char *format, ...)
{
    const DWORD code = GetLastError();
    MemoryMonitor::Sample();
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(ErrorText, sizeof ErrorText, format, arguments);
    va_end(arguments);
    AppendErrorCode(ErrorText, sizeof ErrorText, code);
    return 0;
}

void AppendErrorCode(char *out, size_t size, DWORD code)
{
    const size_t used = std::strlen(out);
    std::snprintf(out + used, size - used, " Error %d 0x%8.8lx", (int)code, (unsigned long)code);
}

void SetErrorText(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(ErrorText, sizeof ErrorText, format, arguments);
    va_end(arguments);
}
