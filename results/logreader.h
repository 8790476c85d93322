// The one reader of results logs: reads a log in one pass, in the line pieces every reader of
// the format counts by, and gives its entries as data. The viewer, the chart tool and the
// JSON export all take what they show from here.
#pragma once

#include "results/logformat.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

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

// The end of the decimal number at the start of text: a sign, digits with an optional fraction
// and exponent; text itself when no digit starts it. Only this form is a number in a log, so
// that nothing reads as hexadecimal, infinity or not-a-number.
const char *DecimalNumberEnd(const char *text);
// The value of the decimal number from text up to end.
double DecimalNumberValue(const char *text, const char *end);

// The text without the blanks, TABs and line ends around it.
std::string Trimmed(const char *text);

// The date and time a title line gives after the product words and the version, trimmed.
std::string TitleDate(const char *title);

// One results line: its values in the order of ResultColumn.
struct LogRow {
    double values[ResultColumnCount];
};

// One entry, from its title line to the next one. Texts are empty where the entry lacks the
// line; leading and trailing blanks are dropped.
struct LogEntry {
    std::string date;     // the date text of the title line
    std::string version;  // "2.2" of its "Version 2.2"
    // Every results line of the table, trace lines (DEBUG) passed over.
    std::vector<LogRow> rows;
    std::string error;  // the text of the ERROR MESSAGE line
    // The end-of-run block, found by its memory heading wherever it stands (after an error
    // block too): the OS and CPU lines above that heading, its memory figures in MB or
    // percent, the screen line, the batch commands and the write-through note.
    std::string os, cpu;
    std::optional<long long> memory[MemoryLineCount];
    std::string screen;         // "Screen setting 1024 x 768 x 32 bits =  3.1 MB"
    std::string batchCommands;  // the upper-cased command line after "Batch Commands:"
    std::optional<bool> writeThrough;
    bool finished = false;  // the End line was written: the run was not cut off
    std::string endTime;    // the date text of the End line
    // The display report below the End line (and the blank line after it): its lines as
    // written there, each without its line end and the blank the copy puts before it.
    std::vector<std::string> displayReport;
    // The entry's lines after its title line as the viewer reads them: pieces of at most 119
    // characters with their line ends, CR LF read as LF. Kept only when asked for.
    std::vector<std::string> lines;
};

struct LogContents {
    std::vector<LogEntry> entries;
    int readError = 0;  // errno of a failed read; 0 when the file was read to its end
};

// Reads file to its end. Entries begin at every piece that is a title line, as the viewer
// counts them; anything before the first one belongs to no entry.
LogContents ReadLog(std::FILE *file, bool keepLines);

// The whole number that follows keyword (and a blank) in an upper-cased command line, the
// last one given; none when the keyword is not there with a number.
std::optional<long long> BatchValue(const std::string &commands, const char *keyword);
