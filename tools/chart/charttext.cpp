#include "tools/chart/charttext.h"

#include <cstdarg>
#include <cstdio>

std::string FormatText(const char *format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}
