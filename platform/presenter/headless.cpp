// The headless presenter: the screen stays in memory, what a user would read goes to standard error.
#include "presenter/headless.h"
#include "platform/user/msgboxbuttons.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace layer {
namespace {

// On a terminal the panel's line is redrawn in place; "lineOpen" says one awaits its end.
// Atomic, since a signal handler may take it.
std::atomic<bool> lineOpen{false};
std::string panelLine;

bool ToTerminal() { return isatty(STDERR_FILENO) == 1; }

void EndOpenLine() {
    if (lineOpen.exchange(false)) std::fputc('\n', stderr);
}

void StatusLine(const char *text) {
    EndOpenLine();
    std::fprintf(stderr, "[status] %s\n", text);
}

void PanelText(const char *text) {
    EndOpenLine();
    panelLine = text;
    if (ToTerminal()) {
        std::fprintf(stderr, "[panel]  %s", text);
        lineOpen = true;
    } else {
        std::fprintf(stderr, "[panel]  %s\n", text);
    }
    std::fflush(stderr);
}

void PanelBar(int position, int low, int high) {
    if (!ToTerminal() || high <= low) return;
    constexpr int kWidth = 30;
    int clamped = position < low ? low : position > high ? high : position;
    int filled = static_cast<int>(static_cast<long long>(clamped - low) * kWidth / (high - low));
    std::string bar(static_cast<size_t>(filled), '#');
    bar.append(static_cast<size_t>(kWidth - filled), '.');
    std::fprintf(stderr, "\r[panel]  %s [%s] %3lld%%", panelLine.c_str(), bar.c_str(),
                 static_cast<long long>(clamped - low) * 100 / (high - low));
    std::fflush(stderr);
    lineOpen = true;
}

void PanelClosed() {
    EndOpenLine();
    panelLine.clear();
}

// Lines of a multi-line text are joined with " / " so that a box stays on one line.
std::string OneLine(const char *text) {
    std::string out;
    for (const char *p = text ? text : ""; *p; ++p) {
        if (*p == '\n')
            out += " / ";
        else if (*p != '\r')
            out += *p;
    }
    return out;
}

int MessageBox(const char *text, const char *caption, UINT type) {
    EndOpenLine();
    int button = user::DefaultMessageBoxButton(type);
    std::fprintf(stderr, "[message] %s: %s -> %s\n", OneLine(caption).c_str(), OneLine(text).c_str(),
                 user::MessageBoxButtonName(button));
    return button;
}

void Flush() {}  // drawing into memory is done when the call returns

void Notice(const char *text) {
    EndOpenLine();
    std::fprintf(stderr, "%s\n", text);
}

}  // namespace

bool TakeOpenHeadlessLine() { return lineOpen.exchange(false); }

const Presenter &HeadlessPresenter() {
    static const Presenter headless{"headless", 1024, 768, 32, 0, StatusLine, PanelText, PanelBar,
                                    PanelClosed, MessageBox, Flush, Flush, false, Notice};
    return headless;
}

}  // namespace layer
