// The usage text and the version, asked for by a command line of --help, -h or --version.
#include "app/helprequest.h"

#include "system/usertext.h"

#include <cstring>
#include <string>

// Made from doc/pelrx.txt at build time, as the manual page is.
extern const char PelrxUsage[];

namespace {

std::string Trimmed(const char *text)
{
    std::string line = text ? text : "";
    size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool IsHelpRequest(const char *commandLine)
{
    std::string line = Trimmed(commandLine);
    return line == "--help" || line == "-h" || line == "--version";
}

int ShowHelpRequest(const char *commandLine)
{
    if (Trimmed(commandLine) == "--version")
        ShowTextToUser("pelrx (Pelorix) " PELORIX_VERSION "\n", "Pelorix");
    else
        ShowTextToUser(PelrxUsage, "Pelorix");
    return 0;
}
