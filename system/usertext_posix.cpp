// Text for the user on POSIX: standard output is always there; the layer's terminal view keeps
// its live line off what is written.
#include "system/usertext.h"

#include "platform/posix.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>

bool WriteStandardOutput(const char *text, size_t length)
{
    // A reader that has gone (pelrx AUTO | true) must not turn a finished run into a death by
    // SIGPIPE: the write fails with EPIPE instead, and the exit status stays the run's.
    std::signal(SIGPIPE, SIG_IGN);
    layer::ClearTerminalFor(STDOUT_FILENO);
    bool written = std::fwrite(text, 1, length, stdout) == length;
    return std::fflush(stdout) == 0 && written;
}

// No box to fall back on: a standard output that cannot be written loses the text.
void ShowTextToUser(const char *text, const char *) { (void)WriteStandardOutput(text, std::strlen(text)); }

void TellOnStandardError(const char *line) { layer::ShowLineOnTerminal(line); }
