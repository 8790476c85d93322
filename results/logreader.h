// Line reader for log files: reads text in pieces of at most 119 characters, each piece
// counted as a line, and recognises the title line that starts every log entry.
#pragma once

#include <cstdio>
#include <string>

// Room for one piece of a line and its terminator.
constexpr int LogLineSize = 120;

// Reads the next piece of a line into line (LogLineSize characters) as fgets does: up to
// and including the line end, at most 119 characters. A line end written as CR LF reads as
// one LF, as text mode gives it. Returns the length of the piece as text (a NUL byte in the
// file ends the text there), or -1 at the end of the file.
int ReadLogLine(std::FILE *file, char *line);

// True when text begins with prefix, case ignored.
bool StartsWithNoCase(const char *text, const char *prefix);

// True for the line that begins an entry: " BMP Image Save/Load/Edit Test", case ignored.
bool IsEntryTitle(const char *line);

// True for the first line of an entry, the blank and 68 "#" of its separator, and for its
// title line: either one stands where an entry without an end-of-run block stops.
bool BeginsEntry(const char *line);

// Reads to the end of the file and returns the number of title lines read.
int CountLogEntries(std::FILE *file);

// Reads until the title line of entry k (numbered from 1) has been read, leaving it in title
// (LogLineSize characters); false when the file ended first. With k of 0 or less nothing is
// read, title is left as it was and the result is true.
bool SkipToEntry(std::FILE *file, int k, char *title);

// The text without the blanks, TABs and line ends around it.
std::string Trimmed(const char *text);

// The date and time a title line gives after the product words and the version, trimmed.
std::string TitleDate(const char *title);
