// The batch parameters of the command line (RUNSECS, MAXSIZE, AUTO, NOVESA, DEBUG, MINTIME,
// WRITETHRU, RAMCAP, PAGEFILE).
#pragma once

// Reads BatchCommands into the batch parameter fields of the run state. candidateTop becomes
// the top size of the MAXSIZE choice, if there is one, and is left as it was otherwise.
void ReadBatchParameters(int *candidateTop);
// The megabytes of "RAMCAP mmm" in BatchCommands, the last occurrence winning, raised to 16;
// 0 when none is given. Read before the system survey, which must see the capped machine.
int ReadMemoryCap();
// The same for any command line text (a log's "Batch Commands:" line).
int MemoryCapIn(const char *commands);
// The megabytes of "PAGEFILE mmm" in BatchCommands, the last occurrence winning, negative
// values read as 0 (no page file); -1 when none is given.
int ReadPageFileSize();
