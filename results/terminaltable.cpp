// The results table on the run's terminal: the log writer's own heading and results lines.
#include "results/terminaltable.h"

#include "app/runstate.h"
#include "app/sizeladder.h"
#include "results/resultslog.h"
#include "system/terminalview.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// "0.5", "1", "512": a size as its results line rounds it, without a ".0".
std::string SizeText(int ladderIndex)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", FractionalMB(LadderBytes[ladderIndex]));
    size_t length = std::strlen(text);
    if (length > 2 && std::strcmp(text + length - 2, ".0") == 0) text[length - 2] = 0;
    return text;
}

}  // namespace

void ShowRunStartOnTerminal()
{
    const int sizeCount = TopSizeIndex - 2;
    char count[32];
    std::snprintf(count, sizeof count, "Pelorix: %d sizes of", sizeCount);
    std::string header = count;
    for (int i = 2; i < TopSizeIndex; ++i) {
        header += ' ';
        header += SizeText(i);
    }
    header += " MB; ";
    if (!LogIsOpen()) {
        header += "no log (";
        header += LogFileName;
        header += " could not be opened)";
    } else {
        header += "results appended to ";
        header += LogFileName;
        if (StartDirectory[0]) {
            header += " in ";
            header += StartDirectory;
        }
    }
    header += "\nEscape or Ctrl-C stops the run.\n\n";
    header += ResultsHeadingText();
    // The scroll test and the pause after the rotated image take the same time at every size.
    const double steadySeconds = MinTime ? 0 : RunSeconds + 1.0;
    TerminalRunHeader(header.c_str(), sizeCount, steadySeconds);
}

void ShowResultsRowOnTerminal() { TerminalResultsRow(CurrentResultsLineText().c_str()); }
