// The POSIX executable's entry: joins the arguments with single blanks into the command
// line that WinMain receives, as a Windows program gets its command line, and holds the
// terminal (its Escape key and the stop signals) around the program.
#include "platform/terminal/session.h"
#include "platform/winapi.h"

#include <string>

int main(int argc, char **argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    layer::AttachTerminal();
    int exitCode = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
    return layer::DetachTerminal(exitCode);
}
