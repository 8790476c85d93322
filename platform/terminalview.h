// The layer's view of a run on the terminal it was started from, beyond the mirror of its
// windows: what the program tells it so that the terminal shows the sizes to run, the results
// table as it forms and a live line under it (platform/terminal/liveline.h). POSIX only: the
// program reaches it through the POSIX bodies of its system/ functions.
//
// Each call does nothing unless the terminal view is the presenter in use (a headless run whose
// standard error is a terminal); where it is not, the lines go to standard error as they are.
#pragma once

namespace layer {

// The run begins: its header (ending in a line end), the number of sizes it will run, and the
// seconds of each size that do not grow with the image.
void ShowRunHeader(const char *header, int sizeCount, double steadySecondsPerSize);
// A size finished: its results line, with its line end.
void ShowResultsRow(const char *row);
// A message or warning for the person, on a line of its own (no line end in text).
void ShowLineOnTerminal(const char *text);
// True when fd (standard output) writes to the very terminal that shows the run's table.
bool ShowsRunTable(int fd);
// The program is about to write to fd: where that is the run's terminal, the live line is
// taken off it first.
void ClearTerminalFor(int fd);

}  // namespace layer
