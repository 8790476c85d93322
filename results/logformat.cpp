// The results log's line heads, labels and columns, and the two texts made from them.
#include "results/logformat.h"

#include <cstdio>
#include <cstring>

const char LogSeparatorLine[] = " ####################################################################";
const char EntryTitleHead[] = " BMP Image Save/Load/Edit Test";
const char ProgramVersionText[] = "Version 2.2";
const char *const ResultsHeadings[3] = {
    "   Input Enlarge    Save    Load  Scroll  Scroll  Rotate     Use",
    "   Image Display         Display /Repeat Overall  90 deg    Fast",
    "  Mbytes    Secs    Secs    Secs   msecs  MB/Sec    Secs  BitBlt",
};

const ResultColumnLayout ResultColumns[ResultColumnCount] = {
    {8, 1}, {8, 2}, {8, 2}, {8, 2}, {8, 1}, {8, 1}, {8, 2}, {7, 0},
};

std::string ResultsLineText(const double values[ResultColumnCount])
{
    std::string line;
    for (int column = 0; column < ResultColumnCount; ++column) {
        char field[400];  // room for the widest double printed in full
        const ResultColumnLayout &layout = ResultColumns[column];
        std::snprintf(field, sizeof field, " %*.*f", layout.width - 1, layout.decimals, values[column]);
        line += field;
    }
    return line + "\n";
}

const char TraceHead[] = " Phase ";
const char ErrorHead[] = "  ERROR MESSAGE ";

const char MemoryHeading[] = "  Memory Status Maximum Use";
const char *const MemoryLabels[MemoryLineCount] = {
    "  Mbytes of physical memory    ", "  Percent of memory in use     ", "  Free physical memory Mbytes  ",
    "  Mbytes of paging file        ", "  Free Mbytes of paging file   ", "  User Mbytes of virtual space ",
    "  Free user virtual Mbytes     ",
};
const char ScreenHead[] = "  Screen setting ";
const char BatchCommandsHead[] = "  Batch Commands: ";
const char WriteThroughNote[] = "  Original CreateFile using FILE_FLAG_WRITE_THROUGH ";
const char BufferedNote[] = "  Revision CreateFile not using FILE_FLAG_WRITE_THROUGH ";
const char EndHead[] = "                    End at ";

const char *const DateWeekdays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char *const DateMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string IsoDateTime(const std::string &text)
{
    char weekday[4], month[4];
    int day, hour, minute, second, year;
    char rest;
    if (text.size() != DateTextLength || std::sscanf(text.c_str(), "%3s %3s %2d %2d:%2d:%2d %4d%c", weekday, month,
                                                     &day, &hour, &minute, &second, &year, &rest) != 7)
        return "";
    for (int m = 0; m < 12; ++m) {
        if (std::strcmp(month, DateMonths[m]) != 0) continue;
        if (day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 60 ||
            year < 0)
            return "";
        char iso[32];
        std::snprintf(iso, sizeof iso, "%04d-%02d-%02dT%02d:%02d:%02d", year, m + 1, day, hour, minute, second);
        return iso;
    }
    return "";
}
