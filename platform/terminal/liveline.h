// The run as a terminal shows it by default: a header and the results table written as the
// run goes, and under them one live line rewritten in place with the size under way (k of n),
// its operation and bar, the time gone and an estimate of the time left. Whatever else must
// be said (a message, a warning) is written on a line of its own above the live line.
//
// All of it goes to standard error, which the headless presenter found to be a terminal.
// The live line never reaches the terminal's last column, so that it cannot wrap and scroll.
#pragma once

#include "platform/winapi.h"

#include <string>

namespace layer {

// What the live line shows at one moment.
struct LiveFace {
    int size = 1;  // the size under way, from 1
    int sizeCount = 0;
    bool done = false;      // every size has its row
    std::string operation;  // the open panel's text, else the status line
    int barPercent = -1;    // -1 while no bar is open
    double elapsedSeconds = 0;
    double secondsLeft = -1;  // negative while there is nothing to estimate from
};

// The line for a terminal of that many columns, at most columns - 1 characters: the operation's
// text is cut first, then the bar's drawing (its percentage stays).
std::string LiveLineText(const LiveFace &face, int columns);

// The run begins: its header is written and the live line starts below it. steadySeconds is
// the part of every size that does not grow with the image.
void LiveRunBegins(const char *header, int sizeCount, double steadySeconds);
bool LiveRunShown();
// A size finished: its results line goes above the live line, which moves on to the next size.
void LiveResultsRow(const char *row);
// A line of its own above the live line (the live line is drawn again under it).
void LiveOwnLine(const char *text);

void LiveStatusLine(const char *text);
void LivePanelText(const char *text);
void LivePanelBar(int position, int low, int high);
void LivePanelClosed();
// Called often while work goes on without a bar: draws the line again when its clock moved.
void LiveTick();

// Takes the live line off the terminal (before standard output writes to it, at the end);
// the next change draws it again.
void ClearLiveLine();
// The same from a signal handler: async-signal-safe.
void ClearLiveLineFromSignal();
// The process was stopped (Ctrl-Z) that long: the estimate leaves it out of the size under way,
// the elapsed time keeps it. Async-signal-safe.
void LiveLineWasStopped(LONGLONG nanoseconds);

}  // namespace layer
