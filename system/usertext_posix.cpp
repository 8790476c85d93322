// Text for the user on POSIX: standard output is always there.
#include "system/usertext.h"

#include <cstdio>
#include <cstring>

bool WriteStandardOutput(const char *text, size_t length)
{
    bool written = std::fwrite(text, 1, length, stdout) == length;
    return std::fflush(stdout) == 0 && written;
}

void ShowTextToUser(const char *text, const char *)
{
    WriteStandardOutput(text, std::strlen(text));
}
