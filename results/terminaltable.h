// The results table on the terminal a run was started from, as the log has it, formed while the
// run goes on: a header naming the sizes and the log, the table's heading, then the results
// line of each size as it finishes.
#pragma once

// At the start of a run, once the log is open (or known not to be).
void ShowRunStartOnTerminal();
// After the results phase of SizeIndex, with or without a log.
void ShowResultsRowOnTerminal();
