// The run on the terminal, Windows: a GUI program shows its run in its windows alone.
#include "system/terminalview.h"

void TerminalRunHeader(const char *, int, double) {}

void TerminalResultsRow(const char *) {}

bool StandardOutputShowsTable() { return false; }
