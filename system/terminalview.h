// The terminal a run was started from, beyond the mirror of the program's windows: a header
// with the sizes to run and the log, the results table as it forms, and a line that follows the
// run. One body per platform: the POSIX layer shows it where standard error is a terminal (and
// the run is headless); the Windows program shows its run in its windows alone.
#pragma once

// The header (ending in a line end), the number of sizes, and the seconds of each size that do
// not grow with the image: the estimate of the time left doubles only the rest.
void TerminalRunHeader(const char *header, int sizeCount, double steadySecondsPerSize);
// The results line of the size just finished, with its line end.
void TerminalResultsRow(const char *row);
// True when standard output writes to the terminal that already shows the run's table, so
// that the summary need not print it again.
bool StandardOutputShowsTable();
