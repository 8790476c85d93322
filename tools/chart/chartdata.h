// Log entries gathered for the throughput chart: which entries of which logs to chart, read
// back with the results viewer, and the throughput each panel of the chart plots.
#pragma once

#include <string>
#include <vector>

// One results line as the viewer reads it: image MB, enlarge and display seconds, save
// seconds, load and display seconds, scroll milliseconds, scroll MB per second, rotate
// seconds, count of fast bitmaps.
struct ChartRow {
    double values[8];
};

struct ChartEntry {
    std::string file;  // the log as named by the user
    int number = 0;    // the entry's number in its log, from 1
    std::string date;  // the start date from the entry's title line
    std::string os;    // the viewer's OS and CPU texts, leading blanks dropped
    std::string cpu;
    std::string error;           // the text of the entry's error block; empty without one
    std::vector<ChartRow> rows;  // only rows that name a positive image size
    bool finished = true;        // false when the entry has no End line: the run was cut off
    // The end-of-run block's own lines, as the log has them (leading blanks dropped); empty
    // when the entry lacks the line. The memory figures are those of its seven memory lines,
    // -1 for a line that is missing.
    std::string batchCommands{};
    std::string screen{};
    std::string endTime{};
    // The OS and CPU lines of the end-of-run block wherever it stands: the viewer's os and
    // cpu above miss them after an error block.
    std::string osLine{};
    std::string cpuLine{};
    long long memory[7] = {-1, -1, -1, -1, -1, -1, -1};
    std::string memoryLegend{};  // "memory 256 MB (RAMCAP 256)" or "memory 24027 MB (the machine's)";
                                 // empty without an end-of-run block
};

// The names of the eight values of a results line, in their order, for the CSV and JSON.
extern const char *const ResultColumnNames[8];

// A log and the entries of it to chart; no entry numbers means every entry.
struct LogRequest {
    std::string file;
    std::vector<int> entries;
};

// One panel of the chart: a column of the results line shown as MB per second.
struct ChartPanel {
    const char *title;
    int column;              // the value of ChartRow it is made from
    bool timed;              // seconds to turn into MB/s; otherwise already MB/s
    const char *rateColumn;  // the CSV column of the implied rate; null when not timed
};

constexpr int ChartPanelCount = 5;
extern const ChartPanel ChartPanels[ChartPanelCount];

// The MB per second a row shows in a panel: image MB over seconds for a timed column, the
// logged rate otherwise. Returns false when the row implies none (a time of 0 or less, a
// rate of 0 or less).
bool PanelRate(const ChartPanel &panel, const ChartRow &row, double &rate);

// Reads "LOG", or "LOG:N[,M...]" with entry numbers or ranges N-M counted from 1. An
// argument that names an existing file is taken whole, colons and all. False with a message
// for a list that is not made of entry numbers.
bool ParseLogArgument(const std::string &argument, LogRequest &request, std::string &message);

// Appends the requested entries of one log, in the order asked for. False with a message
// that begins with the log's name when the log cannot be read, holds no entries or lacks
// an entry asked for.
bool ReadChartEntries(const LogRequest &request, std::vector<ChartEntry> &entries, std::string &message);
