// Message boxes, and their stand-in on standard error during an unattended run.
#include "app/messagebox.h"

#include "app/runstate.h"
#include "system/usertext.h"

#include <string>

namespace {

// Every box of the program has its first button as default: OK, or Yes for its Yes/No question.
int DefaultAnswer(UINT type) { return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; }

// One line on the terminal: the lines of a text of several are joined by " / ".
std::string OnOneLine(const char *text)
{
    std::string line;
    for (; *text; ++text) {
        if (*text == '\n')
            line += " / ";
        else if (*text != '\r')
            line += *text;
    }
    return line;
}

}  // namespace

int ProgramMessageBox(HWND owner, const char *text, const char *caption, UINT type)
{
    if (!AutoMode) return MessageBoxA(owner, text, caption, type);
    int answer = DefaultAnswer(type);
    std::string line = std::string("[message] ") + caption + ": " + OnOneLine(text) + " -> " +
                       (answer == IDYES ? "Yes" : "OK") + " (unattended run: no box shown)";
    TellOnStandardError(line.c_str());
    return answer;
}
