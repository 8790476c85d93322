// ResultsLog: the only writer of "ROROdod.txt" entries (header, results and trace lines,
// error block, end-of-run block). Every line's layout is part of the file format.
#pragma once

extern char DateText[26];
extern char MemoryMaxLines[7][100];
extern int EndBlockWritten;

void MakeDateText();

// Opens "ROROdod.txt" in the current directory for appending; 1 when open.
int OpenResultsLog();
bool LogIsOpen();
// Flushes and closes the log if it is open (the cleanup's first step).
void CloseResultsLog();

void WriteLogHeader();
void WriteResultsLine();
void WriteTraceLine(const char *head, int phase, int sizeBytes);
void WriteErrorBlock();
void WriteEndBlock();
