// The batch parameters of the command line (RUNSECS, MAXSIZE, AUTO, NOVESA, DEBUG, MINTIME, WRITETHRU).
#pragma once

// Reads BatchCommands into the batch parameter fields of the run state. candidateTop holds
// the memory-derived top size on entry and the MAXSIZE choice, if any, on return.
void ReadBatchParameters(int *candidateTop);
