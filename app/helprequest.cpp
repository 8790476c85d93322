// The usage text and the version, asked for by --help, -h or --version on the command line.
#include "app/helprequest.h"

#include "system/usertext.h"

#include <string>

// Made from doc/pelrx.txt at build time, as the manual page is.
extern const char PelrxUsage[];

namespace {

// Words are parted by blanks, TABs and commas, as the batch words may be.
constexpr char WordSeparators[] = " \t,";

// The first word of the command line that asks for the usage text or the version; empty when
// none does.
std::string HelpWord(const char *commandLine)
{
    const std::string line = commandLine ? commandLine : "";
    for (size_t at = line.find_first_not_of(WordSeparators); at != std::string::npos;
         at = line.find_first_not_of(WordSeparators, at)) {
        const size_t end = line.find_first_of(WordSeparators, at);
        const std::string word = line.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (word == "--help" || word == "-h" || word == "--version") return word;
        at = end;
    }
    return "";
}

}  // namespace

bool IsHelpRequest(const char *commandLine) { return !HelpWord(commandLine).empty(); }

int ShowHelpRequest(const char *commandLine)
{
    if (HelpWord(commandLine) == "--version")
        ShowTextToUser("pelrx (Pelorix) " PELORIX_VERSION "\n", "Pelorix");
    else
        ShowTextToUser(PelrxUsage, "Pelorix");
    return 0;
}
