// The results viewer's reading: counts the entries of the viewed log and reads one entry
// back by the fixed line positions and columns the log writer uses.
#include "results/viewer.h"

#include "app/messagebox.h"
#include "app/runstate.h"
#include "results/logreader.h"
#include "system/listtext.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int EntryCount;
double ResultRows[MaxResultRows][8];
int RowCount;
char EntryOs[100];
char EntryCpu[100];
char EntryDate[100];
char DetailLines[10][100];
char EntrySummary[MaxSummaries + 1][200];

namespace {

// Lines 3 to 9 of an entry stand between its title line and its first results line.
constexpr int HeaderLinesAfterTitle = 7;
constexpr int ShortestResultsLine = 56;
// Where the End line would stand among the system lines; the end-of-run block puts it
// later, so for the writer's own entries this never matches.
constexpr int EndLineNumber = 13;
constexpr const char *OsPlaceholder = "  OS?";
constexpr const char *CpuPlaceholder = "  CPU?";

// The summary's OS and CPU texts: the entry's first lines of their shape after its table,
// wherever they stand, so that an entry whose end-of-run block follows an error block shows
// them too (the positional reading leaves EntryOs and EntryCpu at their placeholders there).
char SummaryOs[100];
char SummaryCpu[100];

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
    std::strcpy(SummaryOs, OsPlaceholder);
    std::strcpy(SummaryCpu, CpuPlaceholder);
    // Cleared too, so an entry whose block stands elsewhere (after an error text) shows
    // only its own lines and not those of the entry parsed before it.
    std::memset(DetailLines, 0, sizeof DetailLines);
}

// A decimal number as the start of text: leading white space, a sign, digits with an
// optional fraction and exponent; 0 when no digit starts it. Only this decimal form is
// taken, so a field never reads as hexadecimal, infinity or not-a-number.
double DecimalValue(const char *text)
{
    while (std::isspace((unsigned char)*text))
        ++text;
    const char *end = text;
    if (*end == '+' || *end == '-') ++end;
    int digits = 0;
    for (; std::isdigit((unsigned char)*end); ++end)
        ++digits;
    if (*end == '.')
        for (++end; std::isdigit((unsigned char)*end); ++end)
            ++digits;
    if (digits == 0) return 0;
    if (*end == 'e' || *end == 'E') {
        const char *exponent = end + 1;
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (std::isdigit((unsigned char)*exponent))
            for (end = exponent; std::isdigit((unsigned char)*end); ++end) {
            }
    }
    char number[LogLineSize];
    std::snprintf(number, sizeof number, "%.*s", (int)(end - text), text);
    return std::strtod(number, nullptr);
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

void StoreResultsLine(const char *line, int length)
{
    // Rows past the table's 40 are read over but not kept.
    if (RowCount >= MaxResultRows) return;
    double *row = ResultRows[RowCount];
    for (int value = 0; value < 7; ++value)
        row[value] = FieldValue(line, length, value * 8, 8);
    row[7] = FieldValue(line, length, 56, 7);
    ++RowCount;
}

// Skips the header lines after the title, then takes results lines until the first line
// shorter than a results line (not used further), the first line of the next entry (where a
// killed run's entry, which has no end-of-run block, stops) or the end of the file.
void ReadEntryTable(std::FILE *file)
{
    char line[LogLineSize];
    for (int skipped = 0; skipped < HeaderLinesAfterTitle; ++skipped)
        if (ReadLogLine(file, line) < 0) return;
    int length;
    while ((length = ReadLogLine(file, line)) >= ShortestResultsLine && !BeginsEntry(line))
        StoreResultsLine(line, length);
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
    const char *start;
    char *target;
    bool labelled;
};

// The end-of-run block, by line number counted from the line after the table's end.
const SystemLine SystemLines[] = {
    {"  CPU", EntryCpu, false},       {"  Mem", DetailLines[0], false}, {"  Mby", DetailLines[1], true},
    {"  Per", DetailLines[2], true},  {"  Fre", DetailLines[3], true},  {"  Mby", DetailLines[4], true},
    {"  Fre", DetailLines[5], true},  {"  Use", DetailLines[6], true},  {"  Fre", DetailLines[7], true},
    {"  Scr", DetailLines[8], false},
};

void StoreSystemLine(long long number, const char *line, int length)
{
    if (number == 1) {
        if (IsOsLine(line)) CopyWithoutLineEnd(EntryOs, line, length);
        return;
    }
    if (number < 2 || number > 11) return;
    const SystemLine &expected = SystemLines[number - 2];
    if (!StartsWithNoCase(line, expected.start)) return;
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

// Keeps the first OS line and the first CPU line of the entry for its summary.
void NoteSummaryLine(const char *line, int length)
{
    if (std::strcmp(SummaryOs, OsPlaceholder) == 0 && IsOsLine(line))
        CopyWithoutLineEnd(SummaryOs, line, length);
    else if (std::strcmp(SummaryCpu, CpuPlaceholder) == 0 && StartsWithNoCase(line, "  CPU"))
        CopyWithoutLineEnd(SummaryCpu, line, length);
}

void ReadSystemLines(std::FILE *file)
{
    char line[LogLineSize];
    int length;
    long long number = 0;
    bool inEntry = true;
    while ((length = ReadLogLine(file, line)) >= 0) {
        ++number;
        if (length <= 1) continue;
        if (number == EndLineNumber && StoreEndLine(line, length)) return;
        StoreSystemLine(number, line, length);
        inEntry = inEntry && !IsEntryTitle(line);
        if (inEntry) NoteSummaryLine(line, length);
    }
}

// A text without its leading blanks: the list's tab stops set the columns apart.
const char *Unindented(const char *text)
{
    while (*text == ' ')
        ++text;
    return text;
}

void MakeEntrySummary(int k)
{
    std::snprintf(EntrySummary[k], sizeof EntrySummary[k], " %.*s%c%.*s%c%.*s", SummaryDateChars, EntryDate, Tab,
                  SummaryOsChars, Unindented(SummaryOs), Tab, SummaryCpuChars, Unindented(SummaryCpu));
}

}  // namespace

int OpenLogForViewing()
{
    EntryCount = 0;
    std::FILE *file = OpenViewedLog();
    if (!file) return 0;
    EntryCount = CountLogEntries(file);
    std::fclose(file);
    if (ShowLastEntry == 1) {
        ParseEntry(EntryCount);
        return 1;
    }
    // Every parse starts from a reset and entries past the 50th get no summary, so their
    // parses would leave nothing behind but the last one's data: only the last is kept,
    // which spares a file of many entries one full reading per entry.
    for (int k = 0; k <= EntryCount; ++k)
        if (k <= MaxSummaries || k == EntryCount) ParseEntry(k);
    return 1;
}

int ParseEntry(int k)
{
    ResetEntryData();
    std::FILE *file = OpenViewedLog();
    if (!file) return 0;
    if (k <= 0) {
        std::fclose(file);
        return 1;
    }
    char title[LogLineSize];
    if (SkipToEntry(file, k, title)) {
        std::string date = TitleDate(title);
        if (!date.empty()) std::snprintf(EntryDate, sizeof EntryDate, "%s", date.c_str());
        ReadEntryTable(file);
        ReadSystemLines(file);
    }
    std::fclose(file);
    if (ShowLastEntry == 0 && k <= MaxSummaries) MakeEntrySummary(k);
    return 1;
}
