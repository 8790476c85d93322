// ResultsLog: the only writer of "ROROdod.txt" entries (header, results and trace lines,
// error block, end-of-run block). Every line's layout is part of the file format.
// A write found lost at a flush point is told on standard error and, unless AUTO, in a box
// ("Cannot write results file ROROdod.txt Error %d 0x%8.8lx"); the run then counts as failed
// and goes on without a log, as one whose log could not be opened.
#pragma once

#include <cstddef>
#include <string>

extern char DateText[26];
extern char MemoryMaxLines[7][100];
extern int EndBlockWritten;
// Where the entry last written begins and ends in the log, in bytes; the end is set when the
// log is closed. -1 before the first entry.
extern long EntryStartOffset;
extern long EntryEndOffset;
// Where the entry's table (its heading and the results lines so far) ends in the log: a
// terminal that showed the table as it formed needs only the rest of the entry.
extern long EntryTableEndOffset;

// The table as the log has it, for the terminal to show the same: the three heading lines and
// the empty line under them, and the results line of SizeIndex with its line end (a value
// wider than its column pushes the later ones right).
std::string ResultsHeadingText();
std::string CurrentResultsLineText();

void MakeDateText();

// Opens "ROROdod.txt" in the current directory for appending, as CreateFileA opens a file (a
// read-only log is refused, also to root); 1 when open. An earlier last line without its line
// end gets one, so that the entry starts on a line of its own.
[[nodiscard]] int OpenResultsLog();
bool LogIsOpen();
// Flushes and closes the log if it is open (the cleanup's first step).
void CloseResultsLog();

void WriteLogHeader();
void WriteResultsLine();
// " Phase <phase> Size <sizeBytes> ", the note and a space unless the note is empty, then the
// free memory of a fresh sample.
void WriteTraceLine(const char *note, int phase, int sizeBytes);
void WriteErrorBlock();
void WriteEndBlock();
