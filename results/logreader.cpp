// The one reader of results logs: line pieces, entry titles, and each entry's lines as data.
#include "results/logreader.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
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

bool IsEntryTitle(const char *line) { return StartsWithNoCase(line, EntryTitleHead); }

bool BeginsEntry(const char *line)
{
    const size_t separatorMarks = std::strlen(LogSeparatorLine) - 1;
    return IsEntryTitle(line) || (line[0] == ' ' && std::strspn(line + 1, "#") >= separatorMarks);
}

std::string Trimmed(const char *text)
{
    std::string result = text;
    size_t first = result.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    size_t last = result.find_last_not_of(" \t\r\n");
    return result.substr(first, last - first + 1);
}

const char *DecimalNumberEnd(const char *text)
{
    const char *end = text;
    if (*end == '+' || *end == '-') ++end;
    int digits = 0;
    for (; std::isdigit((unsigned char)*end); ++end)
        ++digits;
    if (*end == '.')
        for (++end; std::isdigit((unsigned char)*end); ++end)
            ++digits;
    if (digits == 0) return text;
    if (*end == 'e' || *end == 'E') {
        const char *exponent = end + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (std::isdigit((unsigned char)*exponent))
            for (end = exponent; std::isdigit((unsigned char)*end); ++end) {
            }
    }
    return end;
}

double DecimalNumberValue(const char *text, const char *end)
{
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

namespace {

// After the title's head and its blanks: "Version 2.2 <date>".
const char *AfterTitleHead(const char *title)
{
    const char *rest = title + std::strlen(EntryTitleHead);
    while (*rest == ' ')
        ++rest;
    return rest;
}

const char VersionWord[] = "Version ";

// The version number of a title line; empty when the title names none.
std::string TitleVersion(const char *title)
{
    const char *rest = AfterTitleHead(title);
    if (!StartsWithNoCase(rest, VersionWord)) return "";
    rest += std::strlen(VersionWord);
    return std::string(rest, std::strcspn(rest, " \t\r\n"));
}

// A value of a results line: a blank or more, then a decimal number with its fraction.
bool ReadResultsValue(const char *&at, double &value)
{
    if (*at != ' ') return false;
    while (*at == ' ')
        ++at;
    const char *end = DecimalNumberEnd(at);
    if (end == at) return false;
    value = DecimalNumberValue(at, end);
    at = end;
    return true;
}

// A line of eight values, each after its blanks: read by its words, not its columns, so that
// a value wider than its column does not spill into the next.
bool ReadResultsLine(const std::string &line, LogRow &row)
{
    const char *at = line.c_str();
    for (double &value : row.values)
        if (!ReadResultsValue(at, value)) return false;
    while (*at == ' ')
        ++at;
    return *at == 0;
}

bool Starts(const std::string &line, const char *head) { return StartsWithNoCase(line.c_str(), head); }

std::string After(const std::string &line, const char *head) { return Trimmed(line.c_str() + std::strlen(head)); }

// The figure after a memory line's label; none when no number follows it.
std::optional<long long> Figure(const std::string &line, const char *label)
{
    const char *text = line.c_str() + std::strlen(label);
    char *end;
    long long figure = std::strtoll(text, &end, 10);
    if (end == text) return std::nullopt;
    return figure;
}

// Where the reading of an entry's whole lines stands.
enum class EntryPart { Header, Table, Block, EndLineSpace, Report, Done };

struct EntryReading {
    LogEntry *entry = nullptr;
    EntryPart part = EntryPart::Header;
    int headerLeft = HeaderLinesAfterTitle;
    std::string above[2];  // the two lines before this one
};

void ReadBlockLine(EntryReading &reading, const std::string &line)
{
    LogEntry &entry = *reading.entry;
    if (Starts(line, ErrorHead)) {
        if (entry.error.empty()) entry.error = After(line, ErrorHead);
    } else if (Starts(line, MemoryHeading)) {
        // The end-of-run block opens with the OS and the CPU line, right above this one.
        if (entry.os.empty() && entry.cpu.empty()) {
            entry.os = Trimmed(reading.above[0].c_str());
            entry.cpu = Trimmed(reading.above[1].c_str());
        }
    } else if (Starts(line, ScreenHead)) {
        if (entry.screen.empty()) entry.screen = Trimmed(line.c_str());
    } else if (Starts(line, BatchCommandsHead)) {
        if (entry.batchCommands.empty()) entry.batchCommands = After(line, BatchCommandsHead);
    } else if (Trimmed(line.c_str()) == Trimmed(WriteThroughNote)) {
        entry.writeThrough = true;
    } else if (Trimmed(line.c_str()) == Trimmed(BufferedNote)) {
        entry.writeThrough = false;
    } else if (Starts(line, EndHead)) {
        entry.finished = true;
        entry.endTime = After(line, EndHead);
        reading.part = EntryPart::EndLineSpace;
    } else {
        for (int k = 0; k < MemoryLineCount; ++k)
            if (!entry.memory[k] && line.compare(0, std::strlen(MemoryLabels[k]), MemoryLabels[k]) == 0)
                entry.memory[k] = Figure(line, MemoryLabels[k]);
    }
}

// One whole line of the entry, without its line end.
void ReadEntryLine(EntryReading &reading, const std::string &line)
{
    LogEntry &entry = *reading.entry;
    switch (reading.part) {
    case EntryPart::Header:
        if (--reading.headerLeft == 0) reading.part = EntryPart::Table;
        break;
    case EntryPart::Table: {
        if (Starts(line, TraceHead)) break;
        LogRow row;
        if (ReadResultsLine(line, row)) {
            entry.rows.push_back(row);
            break;
        }
        reading.part = EntryPart::Block;
        ReadBlockLine(reading, line);
        break;
    }
    case EntryPart::Block: ReadBlockLine(reading, line); break;
    case EntryPart::EndLineSpace:
        reading.part = EntryPart::Report;
        if (line == " ") break;  // the line that closes the end-of-run block
        [[fallthrough]];
    case EntryPart::Report:
        // The next entry's separator ends the report.
        if (BeginsEntry((line + "\n").c_str())) {
            reading.part = EntryPart::Done;
            break;
        }
        entry.displayReport.push_back(line.empty() || line[0] != ' ' ? line : line.substr(1));
        break;
    case EntryPart::Done: break;
    }
    reading.above[0] = std::move(reading.above[1]);
    reading.above[1] = line;
}

}  // namespace

// The title line is " BMP Image Save/Load/Edit Test Version 2.2 <date>".
std::string TitleDate(const char *title)
{
    const char *rest = AfterTitleHead(title);
    if (StartsWithNoCase(rest, VersionWord)) {
        rest += std::strlen(VersionWord);
        while (*rest && *rest != ' ')
            ++rest;
    }
    return Trimmed(rest);
}

LogContents ReadLog(std::FILE *file, bool keepLines)
{
    LogContents contents;
    EntryReading reading;
    char piece[LogLineSize];
    std::string line;
    int length;
    while ((length = ReadLogLine(file, piece)) >= 0) {
        if (IsEntryTitle(piece)) {
            if (reading.entry && !line.empty()) ReadEntryLine(reading, line);
            line.clear();
            contents.entries.emplace_back();
            reading = EntryReading{};
            reading.entry = &contents.entries.back();
            reading.entry->date = TitleDate(piece);
            reading.entry->version = TitleVersion(piece);
            continue;
        }
        if (!reading.entry) continue;
        if (keepLines) reading.entry->lines.emplace_back(piece, (size_t)length);
        line.append(piece, (size_t)length);
        // A piece without its line end is part of a longer line, unless a NUL byte cut it short.
        bool whole = !line.empty() && line.back() == '\n';
        if (!whole && length == LogLineSize - 1) continue;
        if (whole) line.pop_back();
        ReadEntryLine(reading, line);
        line.clear();
    }
    if (reading.entry && !line.empty()) ReadEntryLine(reading, line);  // the last line had no line end
    if (std::ferror(file)) contents.readError = errno ? errno : EIO;
    return contents;
}

std::optional<long long> BatchValue(const std::string &commands, const char *keyword)
{
    std::optional<long long> value;
    const size_t length = std::strlen(keyword);
    for (size_t at = commands.find(keyword); at != std::string::npos; at = commands.find(keyword, at + 1)) {
        const char *text = commands.c_str() + at + length;
        if (*text != ' ') continue;
        char *end;
        long long read = std::strtoll(text, &end, 10);
        if (end != text) value = read;
    }
    return value;
}
