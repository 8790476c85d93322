// Message boxes, and their stand-in on standard error during an unattended run.
#include "app/messagebox.h"

#include "app/runstate.h"

#include <cstdio>

namespace {

// Every box of the program has its first button as default: OK, or Yes for its Yes/No question.
int DefaultAnswer(UINT type) { return (type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK; }

// One line on the terminal: the lines of a text of several are joined by " / ".
void TellOnOneLine(const char *text)
{
    for (; *text; ++text) {
        if (*text == '\n')
            std::fputs(" / ", stderr);
        else if (*text != '\r')
            std::fputc(*text, stderr);
    }
}

}  // namespace

int ProgramMessageBox(HWND owner, const char *text, const char *caption, UINT type)
{
    if (!AutoMode) return MessageBoxA(owner, text, caption, type);
    int answer = DefaultAnswer(type);
    std::fprintf(stderr, "[message] %s: ", caption);
    TellOnOneLine(text);
    std::fprintf(stderr, " -> %s (unattended run: no box shown)\n", answer == IDYES ? "Yes" : "OK");
    return answer;
}
