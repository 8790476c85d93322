// The summary of an unattended run: the lines it appended to the log, on standard output,
// so that a run started from a terminal ends with its numbers.
#pragma once

// Prints the entry the run wrote (results table, any error, end-of-run block) and the display
// report that followed it, in AUTO mode; nothing otherwise or when no entry was written. Where
// standard output is the terminal that showed the table as the run went, the entry from the end
// of its table.
void PrintRunSummary();
