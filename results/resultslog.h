// ResultsLog: the only writer of "ROROdod.txt" entries (header, results and trace lines,
// error block, end-of-run block). Every line's layout is part of the file format.
#pragma once

extern char DateText[26];
extern char MemoryMaxLines[7][100];
extern int EndBlockWritten;
// Where the entry last written begins and ends in the log, in bytes; the end is set when the
// log is closed. -1 before the first entry.
extern long EntryStartOffset;
extern long EntryEndOffset;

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
