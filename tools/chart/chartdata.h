// Log entries gathered for the throughput chart: which entries of which logs to chart, read
// with the log reader, and the throughput each panel of the chart plots.
#pragma once

#include "results/logreader.h"

#include <string>
#include <vector>

struct ChartEntry {
    std::string file;            // the log as named by the user
    int number = 0;              // the entry's number in its log, from 1
    LogEntry log;                // what the reader found in it
    std::string memoryLegend{};  // "memory 256 MB (RAMCAP 256)" or "memory 24027 MB (the machine's)";
                                 // empty without the physical memory line
};

// The names of the eight values of a results line, in column order, for the CSV and JSON.
extern const char *const ResultColumnNames[ResultColumnCount];

// A log and the entries of it to chart; no entry numbers means every entry. "-" is standard
// input.
struct LogRequest {
    std::string file;
    std::vector<int> entries;
};

// One panel of the chart: a column of the results line shown as MB per second.
struct ChartPanel {
    const char *title;
    ResultColumn column;     // the value of a row it is made from
    bool timed;              // seconds to turn into MB/s; otherwise already MB/s
    const char *rateColumn;  // the CSV column of the implied rate; null when not timed
};

constexpr int ChartPanelCount = 5;
extern const ChartPanel ChartPanels[ChartPanelCount];

// The MB per second a row shows in a panel: image MB over seconds for a timed column, the
// logged rate otherwise. Returns false when the row implies none (a time of 0 or less, a
// rate of 0 or less).
bool PanelRate(const ChartPanel &panel, const LogRow &row, double &rate);

// Reads "LOG", or "LOG:N[,M...]" with entry numbers or ranges N-M counted from 1. An
// argument that names an existing file is taken whole, colons and all. False with a message
// for a list that is not made of entry numbers.
bool ParseLogArgument(const std::string &argument, LogRequest &request, std::string &message);

// Appends the requested entries of one log, in the order asked for. False with a message
// that begins with the log's name when the log cannot be read, holds no entries or lacks
// an entry asked for. Standard input is read once: a second "-" takes the same entries.
bool ReadChartEntries(const LogRequest &request, std::vector<ChartEntry> &entries, std::string &message);
