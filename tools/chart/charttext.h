// printf-style text for the chart's writers, its format checked at every call.
#pragma once

#include <string>

// At most 511 characters.
std::string FormatText(const char *format, ...) __attribute__((format(printf, 1, 2)));
