// Line reader for log files: fixed-size pieces of lines and the entry title test.
#include "results/logreader.h"

#include <cctype>
#include <climits>
#include <cstring>

int ReadLogLine(std::FILE *file, char *line)
{
    if (!std::fgets(line, LogLineSize, file)) return -1;
    int length = (int)std::strlen(line);
    // A log written on Windows and read where text mode keeps the CR: fold CR LF into LF so
    // lengths and columns read alike. A CR that ends a full piece may have its LF waiting.
    if (length >= 2 && line[length - 2] == '\r' && line[length - 1] == '\n') {
        line[length - 2] = '\n';
        line[--length] = 0;
    } else if (length == LogLineSize - 1 && line[length - 1] == '\r') {
        int next = std::getc(file);
        if (next == '\n')
            line[length - 1] = '\n';
        else if (next != EOF)
            std::ungetc(next, file);
    }
    return length;
}

bool StartsWithNoCase(const char *text, const char *prefix)
{
    for (; *prefix; ++text, ++prefix) {
        if (std::tolower((unsigned char)*text) != std::tolower((unsigned char)*prefix))
            return false;  // also where text ends first: its terminator matches no character
    }
    return true;
}

bool IsEntryTitle(const char *line) { return StartsWithNoCase(line, " BMP Image Save/Load/Edit Test"); }

bool BeginsEntry(const char *line)
{
    constexpr size_t SeparatorMarks = 68;
    return IsEntryTitle(line) || (line[0] == ' ' && std::strspn(line + 1, "#") >= SeparatorMarks);
}

int CountLogEntries(std::FILE *file)
{
    char line[LogLineSize];
    int count = 0;
    while (ReadLogLine(file, line) >= 0) {
        if (IsEntryTitle(line) && count < INT_MAX) ++count;
    }
    return count;
}

bool SkipToEntry(std::FILE *file, int k, char *title)
{
    for (int found = 0; found < k;) {
        if (ReadLogLine(file, title) < 0) return false;
        if (IsEntryTitle(title)) ++found;
    }
    return true;
}

std::string Trimmed(const char *text)
{
    std::string result = text;
    size_t first = result.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    size_t last = result.find_last_not_of(" \t\r\n");
    return result.substr(first, last - first + 1);
}

// The title line is " BMP Image Save/Load/Edit Test Version 2.2 <date>".
std::string TitleDate(const char *title)
{
    const char *rest = title + std::strlen(" BMP Image Save/Load/Edit Test");
    while (*rest == ' ')
        ++rest;
    if (StartsWithNoCase(rest, "Version ")) {
        rest += std::strlen("Version ");
        while (*rest && *rest != ' ')
            ++rest;
    }
    return Trimmed(rest);
}
