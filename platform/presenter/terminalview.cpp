// The terminal view: the headless presenter for a standard error that is a terminal. The
// status line, the panels and the boxes feed the live line, and the program's calls of
// platform/posix.h write the run's header and rows above it.
#include "platform/posix.h"

#include "platform/presenter/headless.h"
#include "platform/terminal/liveline.h"
#include "platform/user/msgboxbuttons.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace layer {
namespace {

bool InUse() { return &CurrentPresenter() == &TerminalViewPresenter(); }

int MessageBox(const char *text, const char *caption, UINT type)
{
    int button = user::DefaultMessageBoxButton(type);
    LiveOwnLine(MessageBoxLine(text, caption, button).c_str());
    return button;
}

bool SameTerminal(int fd, int other)
{
    struct stat a {
    }, b{};
    return isatty(fd) == 1 && fstat(fd, &a) == 0 && fstat(other, &b) == 0 && S_ISCHR(a.st_mode) &&
           a.st_rdev == b.st_rdev;
}

}  // namespace

// The headless presenter's screen, with the terminal's own view of what a user would read.
const Presenter &TerminalViewPresenter()
{
    static const Presenter view = [] {
        Presenter live = HeadlessPresenter();
        live.statusLine = LiveStatusLine;
        live.panelText = LivePanelText;
        live.panelBar = LivePanelBar;
        live.panelClosed = LivePanelClosed;
        live.messageBox = MessageBox;
        live.notice = LiveOwnLine;
        return live;
    }();
    return view;
}

void ShowRunHeader(const char *header, int sizeCount, double steadySecondsPerSize)
{
    if (InUse()) LiveRunBegins(header, sizeCount, steadySecondsPerSize);
}

void ShowResultsRow(const char *row)
{
    if (InUse()) LiveResultsRow(row);
}

void ShowLineOnTerminal(const char *text) { CurrentPresenter().notice(text); }

// Only a run the view showed has a table and a live line; asking does not choose a presenter
// (the usage text is written before any).
bool ShowsRunTable(int fd) { return LiveRunShown() && SameTerminal(fd, STDERR_FILENO); }

void ClearTerminalFor(int fd)
{
    if (ShowsRunTable(fd)) ClearLiveLine();
}

}  // namespace layer
