// The run on the terminal, POSIX: the layer's terminal view shows it.
#include "system/terminalview.h"

#include "platform/posix.h"

#include <unistd.h>

void TerminalRunHeader(const char *header, int sizeCount, double steadySecondsPerSize)
{
    layer::ShowRunHeader(header, sizeCount, steadySecondsPerSize);
}

void TerminalResultsRow(const char *row) { layer::ShowResultsRow(row); }

bool StandardOutputShowsTable() { return layer::ShowsRunTable(STDOUT_FILENO); }
