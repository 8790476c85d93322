// The results viewer's reading: takes the entries of the viewed log from the log reader and
// reads one entry's lines back by the fixed line positions and columns of the log's format.
#include "results/viewer.h"

#include "app/messagebox.h"
#include "app/runstate.h"
#include "results/logformat.h"
#include "results/logreader.h"
#include "system/listtext.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

int EntryCount;
double ResultRows[MaxResultRows][ResultColumnCount];
int RowCount;
char EntryOs[100];
char EntryCpu[100];
char EntryDate[100];
char DetailLines[10][100];
char EntrySummary[MaxSummaries + 1][200];

namespace {

using EntryLines = std::vector<std::string>;

// Where the End line would stand among the system lines; the end-of-run block puts it
// later, so for the writer's own entries this never matches.
constexpr int EndLineNumber = 13;
constexpr const char *OsPlaceholder = "  OS?";
constexpr const char *CpuPlaceholder = "  CPU?";

std::FILE *OpenViewedLog()
{
    std::FILE *file = std::fopen(ViewedLogName, "r");
    if (!file) ProgramMessageBox(nullptr, "Cannot open log file", ViewedLogName, MB_ICONWARNING | MB_OK);
    return file;
}

void ResetEntryData()
{
    std::memset(ResultRows, 0, sizeof ResultRows);
    RowCount = 0;
    std::strcpy(EntryOs, OsPlaceholder);
    std::strcpy(EntryCpu, CpuPlaceholder);
    std::strcpy(EntryDate, "date?");
    // Cleared too, so an entry whose block stands elsewhere (after an error text) shows
    // only its own lines and not those of the entry parsed before it.
    std::memset(DetailLines, 0, sizeof DetailLines);
}

// The decimal number after the leading white space of text; 0 when none stands there.
double DecimalValue(const char *text)
{
    while (std::isspace((unsigned char)*text))
        ++text;
    const char *end = DecimalNumberEnd(text);
    if (end == text) return 0;
    return DecimalNumberValue(text, end);
}

// One fixed field of a results line; a line too short for it gives what it has of it.
double FieldValue(const char *line, int length, int start, int width)
{
    char field[LogLineSize];
    int available = length - start;
    if (available > width) available = width;
    if (available < 0) available = 0;
    std::snprintf(field, sizeof field, "%.*s", available, line + start);
    return DecimalValue(field);
}

// A results line cut into the fixed fields of its columns, each read by itself.
void StoreResultsLine(const std::string &line)
{
    // Rows past the table's 40 are read over but not kept.
    if (RowCount >= MaxResultRows) return;
    double *row = ResultRows[RowCount];
    int start = 0;
    for (int column = 0; column < ResultColumnCount; ++column) {
        row[column] = FieldValue(line.c_str(), (int)line.size(), start, ResultColumns[column].width);
        start += ResultColumns[column].width;
    }
    ++RowCount;
}

// Skips the header lines after the title, then takes results lines until the first line
// shorter than a results line (not used further), the first line of the next entry (where a
// killed run's entry, which has no end-of-run block, stops) or the end of the entry. Returns
// where the lines after the one that ended the table begin.
size_t ReadEntryTable(const EntryLines &lines)
{
    size_t at = HeaderLinesAfterTitle;
    if (lines.size() < at) return lines.size();
    for (; at < lines.size(); ++at) {
        const std::string &line = lines[at];
        if ((int)line.size() < ShortestResultsLine || BeginsEntry(line.c_str())) return at + 1;
        StoreResultsLine(line);
    }
    return at;
}

// The OS line. The Windows program writes its name as " Windows ..."; the POSIX program
// writes the kernel's name, as in " Linux Version 6.1, ...". So besides "  Win" a line
// also counts whose first word after its two blanks is followed by " Version ": no other
// line of an entry has that shape (results and trace lines, the error line, the memory
// and screen lines all differ in their first two words).
bool IsOsLine(const char *line)
{
    if (StartsWithNoCase(line, "  Win")) return true;
    if (line[0] != ' ' || line[1] != ' ' || !std::isgraph((unsigned char)line[2])) return false;
    const char *word = line + 2;
    while (std::isgraph((unsigned char)*word))
        ++word;
    return std::strncmp(word, " Version ", 9) == 0;
}

void CopyWithoutLineEnd(char *target, const char *line, int length)
{
    std::snprintf(target, 100, "%.*s", length - 1, line);
}

// A memory line as a label of 31 characters with its inner spaces made underscores, six
// spaces, a TAB and the value after the label (line end dropped).
void StoreLabelledLine(char *target, const char *line, int length)
{
    char label[38];
    const char *value = "";
    int valueLength = 0;
    if (length > 31) {
        std::memcpy(label, line, 31);
        for (int i = 3; i < 31; ++i)
            if (label[i] == ' ') label[i] = '_';
        std::memset(label + 31, ' ', 6);
        value = line + 31;
        valueLength = length - 32;
    } else {
        std::memset(label, ' ', 37);
        value = "                                     ";
        valueLength = 37;
    }
    label[37] = 0;
    std::snprintf(target, 100, "%s%c%.*s", label, Tab, valueLength, value);
}

struct SystemLine {
    const char *text;  // of the log's format; its first five characters are compared
    char *target;
    bool labelled;
};

// The end-of-run block, by line number counted from the line after the table's end.
const SystemLine SystemLines[] = {
    {"  CPU", EntryCpu, false},
    {MemoryHeading, DetailLines[0], false},
    {MemoryLabels[PhysicalMemoryLine], DetailLines[1], true},
    {MemoryLabels[MemoryLoadLine], DetailLines[2], true},
    {MemoryLabels[FreePhysicalLine], DetailLines[3], true},
    {MemoryLabels[PagingFileLine], DetailLines[4], true},
    {MemoryLabels[FreePagingFileLine], DetailLines[5], true},
    {MemoryLabels[VirtualSpaceLine], DetailLines[6], true},
    {MemoryLabels[FreeVirtualLine], DetailLines[7], true},
    {ScreenHead, DetailLines[8], false},
};

// True when the line's first five characters are those of text, case ignored.
bool BeginsAsExpected(const char *line, const char *text)
{
    char start[6];
    std::snprintf(start, sizeof start, "%s", text);
    return StartsWithNoCase(line, start);
}

void StoreSystemLine(long long number, const char *line, int length)
{
    if (number == 1) {
        if (IsOsLine(line)) CopyWithoutLineEnd(EntryOs, line, length);
        return;
    }
    if (number < 2 || number > 11) return;
    const SystemLine &expected = SystemLines[number - 2];
    if (!BeginsAsExpected(line, expected.text)) return;
    if (expected.labelled)
        StoreLabelledLine(expected.target, line, length);
    else
        CopyWithoutLineEnd(expected.target, line, length);
}

// True for the End line at its expected place: 20 spaces and "End", case ignored.
bool StoreEndLine(const char *line, int length)
{
    if (!StartsWithNoCase(line, "                    End")) return false;
    std::snprintf(DetailLines[9], sizeof DetailLines[9], "%.*s", length - 19, line + 18);
    return true;
}

// The lines after the table, counted from 1 at first, by the place each is expected at.
void ReadSystemLines(const EntryLines &lines, size_t first)
{
    long long number = 0;
    for (size_t at = first; at < lines.size(); ++at) {
        const char *line = lines[at].c_str();
        int length = (int)lines[at].size();
        ++number;
        if (length <= 1) continue;
        if (number == EndLineNumber && StoreEndLine(line, length)) return;
        StoreSystemLine(number, line, length);
    }
}

// A text without its leading blanks: the list's tab stops set the columns apart.
const char *Unindented(const char *text)
{
    while (*text == ' ')
        ++text;
    return text;
}

// The summary's OS and CPU texts are the reader's: the lines that open the end-of-run block
// wherever it stands, so that an entry whose block follows an error block shows them too (the
// positional reading leaves EntryOs and EntryCpu at their placeholders there).
void MakeEntrySummary(int k, const LogEntry &entry)
{
    const char *os = entry.os.empty() ? OsPlaceholder : entry.os.c_str();
    const char *cpu = entry.cpu.empty() ? CpuPlaceholder : entry.cpu.c_str();
    std::snprintf(EntrySummary[k], sizeof EntrySummary[k], " %.*s%c%.*s%c%.*s", SummaryDateChars, EntryDate, Tab,
                  SummaryOsChars, Unindented(os), Tab, SummaryCpuChars, Unindented(cpu));
}

// Reads the viewed log whole; false, with the message shown, when it cannot be opened.
bool ReadViewedLog(LogContents &log)
{
    std::FILE *file = OpenViewedLog();
    if (!file) return false;
    log = ReadLog(file, true);
    std::fclose(file);
    return true;
}

// Fills the viewer's data from entry k of the log, from a reset; k of 0 or less only resets,
// and an entry past the last leaves the table empty and the placeholders in place.
void ShowEntry(const LogContents &log, int k)
{
    ResetEntryData();
    if (k <= 0 || k > (int)log.entries.size()) return;
    const LogEntry &entry = log.entries[k - 1];
    if (!entry.date.empty()) std::snprintf(EntryDate, sizeof EntryDate, "%s", entry.date.c_str());
    ReadSystemLines(entry.lines, ReadEntryTable(entry.lines));
    if (ShowLastEntry == 0 && k <= MaxSummaries) MakeEntrySummary(k, entry);
}

}  // namespace

int OpenLogForViewing()
{
    EntryCount = 0;
    LogContents log;
    if (!ReadViewedLog(log)) return 0;
    EntryCount = (int)log.entries.size();
    if (ShowLastEntry == 1) {
        ShowEntry(log, EntryCount);
        return 1;
    }
    // Entries past the 50th get no summary, and each showing starts from a reset: of them only
    // the last one's data would stay.
    for (int k = 0; k <= EntryCount; ++k)
        if (k <= MaxSummaries || k == EntryCount) ShowEntry(log, k);
    return 1;
}

int ParseEntry(int k)
{
    ResetEntryData();
    if (k <= 0) {
        std::FILE *file = OpenViewedLog();
        if (!file) return 0;
        std::fclose(file);
        return 1;
    }
    LogContents log;
    if (!ReadViewedLog(log)) return 0;
    ShowEntry(log, k);
    return 1;
}
