// The POSIX executable's entry: joins the arguments with single blanks into the command
// line that WinMain receives, as a Windows program gets its command line.
#include "platform/winapi.h"

#include <string>

int main(int argc, char **argv)
{
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine.data(), SW_SHOWDEFAULT);
}
