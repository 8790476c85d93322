// The results log's format in one place: the heads, labels and columns of the lines of an
// entry of "ROROdod.txt". The writer prints them, the reader and the viewer look for them, the
// chart tool names their columns. Stored logs rely on every character, spaces included.
#pragma once

#include <string>

// Line 1 of an entry: a blank and 68 "#".
extern const char LogSeparatorLine[];
// The title line's head; the version and the date text follow it.
extern const char EntryTitleHead[];
extern const char ProgramVersionText[];  // "Version 2.2"
// Lines 3 to 9 of an entry stand between its title line and its first results line.
constexpr int HeaderLinesAfterTitle = 7;
extern const char *const ResultsHeadings[3];

// The eight values of a results line, in their order.
enum ResultColumn {
    ImageMBColumn,
    EnlargeSecsColumn,
    SaveSecsColumn,
    LoadSecsColumn,
    ScrollMsColumn,
    ScrollMBPerSecColumn,
    RotateSecsColumn,
    FastBitBltsColumn,
    ResultColumnCount
};
// Each value takes a blank and the rest of its width, printed with its decimals; 0 decimals
// is a count. A value wider than its column pushes the later ones to the right.
struct ResultColumnLayout {
    int width;
    int decimals;
};
extern const ResultColumnLayout ResultColumns[ResultColumnCount];
// A results line of the widths above is 63 characters and its line end; the viewer takes a
// line of at least this length, line end included, for one.
constexpr int ShortestResultsLine = 56;
// The line, line end included, for the values in column order.
std::string ResultsLineText(const double values[ResultColumnCount]);

// Trace lines (DEBUG): the head every one begins with, and the free-memory tail.
extern const char TraceHead[];

extern const char ErrorHead[];  // "  ERROR MESSAGE ", then the text and a blank

// The end-of-run block.
extern const char MemoryHeading[];
// The seven memory lines' labels, each 31 characters: physical memory, load, free physical,
// paging file, free paging file, virtual space, free virtual; the figure follows at once.
constexpr int MemoryLineCount = 7;
extern const char *const MemoryLabels[MemoryLineCount];
enum MemoryLine {
    PhysicalMemoryLine,
    MemoryLoadLine,
    FreePhysicalLine,
    PagingFileLine,
    FreePagingFileLine,
    VirtualSpaceLine,
    FreeVirtualLine
};
extern const char ScreenHead[];         // "  Screen setting "
extern const char BatchCommandsHead[];  // "  Batch Commands: ", then the upper-cased command line
extern const char WriteThroughNote[];   // the note of a run with FILE_FLAG_WRITE_THROUGH
extern const char BufferedNote[];       // and of one without
extern const char EndHead[];            // "                    End at ", then the date text

// The date text of the title and End lines, "Tue Dec  9 16:11:00 2003": the run-time
// library's fixed English form, 24 characters.
constexpr int DateTextLength = 24;
extern const char *const DateWeekdays[7];
extern const char *const DateMonths[12];
// The same moment as ISO 8601 local time, "2003-12-09T16:11:00"; empty when text is no date
// text.
std::string IsoDateTime(const std::string &text);
