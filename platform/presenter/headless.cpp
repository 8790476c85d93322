// The headless presenter: the screen stays in memory, what a user would read goes to standard error.
#include "platform/presenter/headless.h"
#include "platform/user/msgboxbuttons.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace layer {
namespace {

// On a terminal the panel's line is redrawn in place; "lineOpen" says one awaits its end.
// Atomic, since a signal handler may take it.
std::atomic<bool> lineOpen{false};
std::string panelLine;

// What the bar's line shows: the filled part of its width and the percentage. A long
// operation steps its bar tens of thousands of times for a hundred visible changes, and each
// redraw is a write to the terminal, so only a change of the face is drawn.
struct BarFace {
    int filled = -1;  // -1: nothing drawn since the line began
    long long percent = -1;
    bool operator==(const BarFace &) const = default;
};
BarFace barFace;
bool barOnTerminal = false;  // where the face above went, asked once per face

bool ToTerminal() { return isatty(STDERR_FILENO) == 1; }

void EndOpenLine()
{
    if (lineOpen.exchange(false)) std::fputc('\n', stderr);
}

void StatusLine(const char *text)
{
    EndOpenLine();
    std::fprintf(stderr, "[status] %s\n", text);
}

void PanelText(const char *text)
{
    EndOpenLine();
    panelLine = text;
    barFace = BarFace{};
    if (ToTerminal()) {
        std::fprintf(stderr, "[panel]  %s", text);
        lineOpen = true;
    } else {
        std::fprintf(stderr, "[panel]  %s\n", text);
    }
    std::fflush(stderr);
}

void PanelBar(int position, int low, int high)
{
    if (high <= low) return;
    constexpr int kWidth = 30;
    int clamped = position < low ? low : position > high ? high : position;
    const BarFace face{static_cast<int>(static_cast<long long>(clamped - low) * kWidth / (high - low)),
                       static_cast<long long>(clamped - low) * 100 / (high - low)};
    // A line that something else ended (a status line, a signal's message) is drawn anew.
    if (face == barFace && (lineOpen || !barOnTerminal)) return;
    barFace = face;
    barOnTerminal = ToTerminal();
    if (!barOnTerminal) return;
    std::string bar(static_cast<size_t>(face.filled), '#');
    bar.append(static_cast<size_t>(kWidth - face.filled), '.');
    std::fprintf(stderr, "\r[panel]  %s [%s] %3lld%%", panelLine.c_str(), bar.c_str(), face.percent);
    std::fflush(stderr);
    lineOpen = true;
}

void PanelClosed()
{
    EndOpenLine();
    panelLine.clear();
    barFace = BarFace{};
}

int MessageBox(const char *text, const char *caption, UINT type)
{
    EndOpenLine();
    int button = user::DefaultMessageBoxButton(type);
    std::fprintf(stderr, "%s\n", MessageBoxLine(text, caption, button).c_str());
    return button;
}

void Flush() {}  // drawing into memory is done when the call returns

void Notice(const char *text)
{
    EndOpenLine();
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace

bool TakeOpenHeadlessLine() { return lineOpen.exchange(false); }

// Lines of a multi-line text are joined with " / " so that a box stays on one line.
std::string MessageBoxLine(const char *text, const char *caption, int button)
{
    auto oneLine = [](const char *from) {
        std::string out;
        for (const char *p = from ? from : ""; *p; ++p) {
            if (*p == '\n')
                out += " / ";
            else if (*p != '\r')
                out += *p;
        }
        return out;
    };
    return "[message] " + oneLine(caption) + ": " + oneLine(text) + " -> " + user::MessageBoxButtonName(button);
}

const Presenter &HeadlessPresenter()
{
    static const Presenter headless{"headless", 1024,        768,        32,    0,     StatusLine, PanelText,
                                    PanelBar,   PanelClosed, MessageBox, Flush, Flush, false,      Notice};
    return headless;
}

const Presenter &ChosenHeadlessPresenter()
{
    static const Presenter &chosen = []() -> const Presenter & {
        const char *view = std::getenv(kTerminalViewVariable);
        const bool mirror = view && std::strcmp(view, "mirror") == 0;
        return ToTerminal() && !mirror ? TerminalViewPresenter() : HeadlessPresenter();
    }();
    return chosen;
}

}  // namespace layer
