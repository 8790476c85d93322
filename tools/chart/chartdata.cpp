// Log entries for the throughput chart: entry selection, reading through the results
// viewer, and the rate each panel plots.
#include "tools/chart/chartdata.h"

#include "app/batchparams.h"
#include "app/runstate.h"
#include "results/logreader.h"
#include "results/viewer.h"
#include "system/memmonitor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

const char *const ResultColumnNames[8] = {"image_mb",  "enlarge_s",   "save_s",   "load_s",
                                          "scroll_ms", "scroll_mbps", "rotate_s", "fast_bitblt"};

const ChartPanel ChartPanels[ChartPanelCount] = {
    {"Enlarge and display", 1, true, "enlarge_mbps"}, {"Save", 2, true, "save_mbps"},
    {"Load and display", 3, true, "load_mbps"},       {"Scroll", 5, false, nullptr},
    {"Rotate 90 deg", 6, true, "rotate_mbps"},
};

bool PanelRate(const ChartPanel &panel, const ChartRow &row, double &rate)
{
    double value = row.values[panel.column];
    // The log prints times to a hundredth: a fast size reads 0.00 and implies no rate.
    if (!(value > 0)) return false;
    rate = panel.timed ? row.values[0] / value : value;
    return true;
}

namespace {

// "N" or "N-M" with 1 <= N <= M; appends the numbers. Ranges are bounded so that a typing
// slip cannot ask for millions of entries.
bool ParseEntryNumbers(const std::string &list, std::vector<int> &numbers)
{
    constexpr long MaxEntryNumber = 100000;
    const char *text = list.c_str();
    while (true) {
        char *end;
        if (*text < '0' || *text > '9') return false;
        long first = std::strtol(text, &end, 10);
        long last = first;
        if (*end == '-') {
            if (end[1] < '0' || end[1] > '9') return false;
            last = std::strtol(end + 1, &end, 10);
        }
        if (first < 1 || last < first || last > MaxEntryNumber) return false;
        for (long n = first; n <= last; ++n)
            numbers.push_back((int)n);
        if (*end == 0) return true;
        if (*end != ',') return false;
        text = end + 1;
    }
}

// What the chart takes from an entry's own lines besides the viewer's reading: the date
// of its title line, the text of its error block, whether its End line was written, the lines
// of its end-of-run block that the viewer keeps only for display, and the RAMCAP that set its
// memory, if any.
struct EntryMarks {
    std::string date;
    std::string error;
    bool finished = false;
    std::string batchCommands, screen, endTime, osLine, cpuLine;
    long long memory[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::string memoryCap;
};

// "memory 256 MB (RAMCAP 256)": which of two lines ran on a capped machine, at a glance.
std::string MemoryText(const EntryMarks &marks)
{
    long long physicalMB = marks.memory[0];  // the "Mbytes of physical memory" line
    if (physicalMB < 0) return "";
    return "memory " + std::to_string(physicalMB) + " MB (" +
           (marks.memoryCap.empty() ? std::string("the machine's") : marks.memoryCap) + ")";
}

bool StartsWith(const std::string &line, const char *head) { return StartsWithNoCase(line.c_str(), head); }

// What one whole line of an entry tells; before holds the two lines above it.
void MarkLine(EntryMarks &entry, const std::string &line, const std::string before[2])
{
    constexpr const char *ErrorHead = "  ERROR MESSAGE ";
    constexpr const char *EndHead = "                    End at ";
    constexpr const char *BatchHead = "  Batch Commands: ";
    constexpr const char *ScreenHead = "  Screen setting ";
    constexpr const char *MemoryHead = "  Memory Status Maximum Use";
    if (entry.error.empty() && StartsWith(line, ErrorHead)) {
        entry.error = Trimmed(line.c_str() + std::strlen(ErrorHead));
    } else if (!entry.finished && StartsWith(line, EndHead)) {
        entry.finished = true;
        entry.endTime = Trimmed(line.c_str() + std::strlen(EndHead));
    } else if (entry.batchCommands.empty() && StartsWith(line, BatchHead)) {
        entry.batchCommands = Trimmed(line.c_str() + std::strlen(BatchHead));
        if (int capMB = MemoryCapIn(entry.batchCommands.c_str())) entry.memoryCap = "RAMCAP " + std::to_string(capMB);
    } else if (entry.screen.empty() && StartsWith(line, ScreenHead)) {
        entry.screen = Trimmed(line.c_str());
    } else if (entry.osLine.empty() && StartsWith(line, MemoryHead)) {
        // The end-of-run block opens with the OS and the CPU line, right above this one.
        entry.osLine = Trimmed(before[0].c_str());
        entry.cpuLine = Trimmed(before[1].c_str());
    } else {
        for (int k = 0; k < 7; ++k) {
            const char *label = MemoryMonitor::LineLabels[k];
            if (entry.memory[k] < 0 && line.compare(0, std::strlen(label), label) == 0)
                entry.memory[k] = std::strtoll(line.c_str() + std::strlen(label), nullptr, 10);
        }
    }
}

// Reads the whole log once; false with errno set when a read fails. The reader hands out
// lines in pieces of at most 119 characters: title lines are told apart piece by piece, as
// the viewer counts entries, and the rest is judged by whole lines, so that an error text,
// OS text or command line longer than a piece comes back whole.
bool ScanEntries(std::FILE *file, std::vector<EntryMarks> &marks)
{
    char piece[LogLineSize];
    std::string line;
    std::string before[2];
    while (ReadLogLine(file, piece) >= 0) {
        if (IsEntryTitle(piece)) {
            marks.emplace_back();
            marks.back().date = TitleDate(piece);
            line.clear();
            before[0].clear();
            before[1].clear();
            continue;
        }
        line += piece;
        if (line.empty() || line.back() != '\n') continue;
        if (!marks.empty()) MarkLine(marks.back(), line, before);
        before[0] = std::move(before[1]);
        before[1] = std::move(line);
        line.clear();
    }
    if (!line.empty() && !marks.empty())  // the last line had no line end
        MarkLine(marks.back(), line, before);
    return !std::ferror(file);
}

std::string SystemReason(int error) { return std::strerror(error); }

}  // namespace

bool ParseLogArgument(const std::string &argument, LogRequest &request, std::string &message)
{
    request = {argument, {}};
    size_t colon = argument.rfind(':');
    std::error_code ignored;
    if (colon == std::string::npos || colon == 0 || std::filesystem::exists(argument, ignored)) return true;
    std::string list = argument.substr(colon + 1);
    // "C:\logs\x.txt" and other names with a colon: only digits after it make a list.
    if (list.empty() || list.find_first_not_of("0123456789,-") != std::string::npos) return true;
    request.file = argument.substr(0, colon);
    if (!ParseEntryNumbers(list, request.entries)) {
        message = argument + ": entries are given as numbers from 1, as in LOG:2 or LOG:1,3-5";
        return false;
    }
    return true;
}

bool ReadChartEntries(const LogRequest &request, std::vector<ChartEntry> &entries, std::string &message)
{
    const std::string &name = request.file;
    if (name.size() >= sizeof ViewedLogName) {
        message = name + ": " + SystemReason(ENAMETOOLONG);
        return false;
    }
    // Opened here first so that an unreadable log gets the system's reason, not the
    // viewer's message box.
    std::FILE *file = std::fopen(name.c_str(), "r");
    if (!file) {
        message = name + ": " + SystemReason(errno);
        return false;
    }
    std::vector<EntryMarks> marks;
    bool read = ScanEntries(file, marks);
    int readError = errno;
    std::fclose(file);
    if (!read) {
        message = name + ": " + SystemReason(readError);
        return false;
    }
    if (marks.empty()) {
        message = name + ": no Pelorix entries";
        return false;
    }
    std::vector<int> numbers = request.entries;
    if (numbers.empty())
        for (int n = 1; n <= (int)marks.size(); ++n)
            numbers.push_back(n);
    for (int n : numbers) {
        if (n > (int)marks.size()) {
            message = name + ": no entry " + std::to_string(n) + ", it holds " + std::to_string(marks.size()) +
                      (marks.size() == 1 ? " entry" : " entries");
            return false;
        }
    }

    std::snprintf(ViewedLogName, sizeof ViewedLogName, "%s", name.c_str());
    ShowLastEntry = 1;  // no summaries wanted
    for (int n : numbers) {
        if (!ParseEntry(n)) {
            message = name + ": " + SystemReason(errno);
            return false;
        }
        ChartEntry entry;
        entry.file = name;
        entry.number = n;
        entry.date = marks[n - 1].date;
        entry.error = marks[n - 1].error;
        entry.finished = marks[n - 1].finished;
        entry.batchCommands = marks[n - 1].batchCommands;
        entry.screen = marks[n - 1].screen;
        entry.endTime = marks[n - 1].endTime;
        entry.osLine = marks[n - 1].osLine;
        entry.cpuLine = marks[n - 1].cpuLine;
        std::memcpy(entry.memory, marks[n - 1].memory, sizeof entry.memory);
        entry.memoryLegend = MemoryText(marks[n - 1]);
        entry.os = Trimmed(EntryOs);
        entry.cpu = Trimmed(EntryCpu);
        // A trace line long enough to pass for a results line reads as a row without an
        // image size, and so do the separator and title of the next entry after a run that
        // was cut off: they are no measurements.
        for (int r = 0; r < RowCount && r < MaxResultRows; ++r) {
            if (!(ResultRows[r][0] > 0)) continue;
            ChartRow row;
            std::memcpy(row.values, ResultRows[r], sizeof row.values);
            entry.rows.push_back(row);
        }
        entries.push_back(std::move(entry));
    }
    return true;
}
