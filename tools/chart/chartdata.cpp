// Log entries for the throughput chart: entry selection, reading through the log reader,
// and the rate each panel plots.
#include "tools/chart/chartdata.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

const char *const ResultColumnNames[ResultColumnCount] = {"image_mb",  "enlarge_s",   "save_s",   "load_s",
                                                          "scroll_ms", "scroll_mbps", "rotate_s", "fast_bitblt"};

const ChartPanel ChartPanels[ChartPanelCount] = {
    {"Enlarge and display", EnlargeSecsColumn, true, "enlarge_mbps"}, {"Save", SaveSecsColumn, true, "save_mbps"},
    {"Load and display", LoadSecsColumn, true, "load_mbps"},          {"Scroll", ScrollMBPerSecColumn, false, nullptr},
    {"Rotate 90 deg", RotateSecsColumn, true, "rotate_mbps"},
};

bool PanelRate(const ChartPanel &panel, const LogRow &row, double &rate)
{
    double value = row.values[panel.column];
    // The log prints times to a hundredth: a fast size reads 0.00 and implies no rate.
    if (!(value > 0)) return false;
    rate = panel.timed ? row.values[ImageMBColumn] / value : value;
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

// "memory 256 MB (RAMCAP 256)": which of two lines ran on a capped machine, at a glance.
std::string MemoryText(const LogEntry &entry)
{
    const std::optional<long long> &physicalMB = entry.memory[PhysicalMemoryLine];
    if (!physicalMB) return "";
    std::optional<long long> capMB = BatchValue(entry.batchCommands, "RAMCAP");
    return "memory " + std::to_string(*physicalMB) + " MB (" +
           (capMB ? "RAMCAP " + std::to_string(*capMB) : std::string("the machine's")) + ")";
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

namespace {

// Reads the named log, or standard input for "-" (once: later requests take what was read).
bool ReadNamedLog(const std::string &name, LogContents &log, std::string &message)
{
    static std::optional<LogContents> standardInput;
    const bool fromInput = name == "-";
    if (fromInput && standardInput) {
        log = *standardInput;
        return true;
    }
    std::FILE *file = fromInput ? stdin : std::fopen(name.c_str(), "r");
    if (!file) {
        message = name + ": " + SystemReason(errno);
        return false;
    }
    log = ReadLog(file, false);
    if (!fromInput) std::fclose(file);
    if (log.readError) {
        message = name + ": " + SystemReason(log.readError);
        return false;
    }
    if (fromInput) standardInput = log;
    return true;
}

}  // namespace

bool ReadChartEntries(const LogRequest &request, std::vector<ChartEntry> &entries, std::string &message)
{
    const std::string &name = request.file;
    LogContents log;
    if (!ReadNamedLog(name, log, message)) return false;
    const int count = (int)log.entries.size();
    if (count == 0) {
        message = name + ": no Pelorix entries";
        return false;
    }
    std::vector<int> numbers = request.entries;
    if (numbers.empty())
        for (int n = 1; n <= count; ++n)
            numbers.push_back(n);
    for (int n : numbers) {
        if (n > count) {
            message = name + ": no entry " + std::to_string(n) + ", it holds " + std::to_string(count) +
                      (count == 1 ? " entry" : " entries");
            return false;
        }
    }
    for (int n : numbers) {
        ChartEntry entry{name, n, log.entries[n - 1]};
        entry.memoryLegend = MemoryText(entry.log);
        entries.push_back(std::move(entry));
    }
    return true;
}
