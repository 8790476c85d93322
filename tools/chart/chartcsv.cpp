// The throughput chart's numbers as CSV.
#include "tools/chart/chartcsv.h"

#include "tools/chart/charttext.h"

namespace {

std::string CsvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

}  // namespace

std::string ChartCsv(const std::vector<ChartEntry> &entries)
{
    std::string csv = "file,entry,date,os,cpu";
    for (const char *name : ResultColumnNames)
        csv += std::string(",") + name;
    for (const ChartPanel &panel : ChartPanels)
        if (panel.rateColumn) csv += std::string(",") + panel.rateColumn;
    csv += '\n';
    for (const ChartEntry &entry : entries) {
        const LogEntry &log = entry.log;
        std::string head = CsvField(entry.file) + ',' + std::to_string(entry.number) + ',' + CsvField(log.date) + ',' +
                           CsvField(log.os) + ',' + CsvField(log.cpu);
        for (const LogRow &row : log.rows) {
            csv += head;
            // The logged values have at most two decimals: %.10g gives them back as written; a
            // count is written whole.
            for (int column = 0; column < ResultColumnCount; ++column)
                csv += ',' + (ResultColumns[column].decimals == 0 ? FormatText("%.0f", row.values[column])
                                                                  : FormatText("%.10g", row.values[column]));
            for (const ChartPanel &panel : ChartPanels) {
                if (!panel.rateColumn) continue;
                double rate;
                csv += ',';
                if (PanelRate(panel, row, rate)) csv += FormatText("%.2f", rate);
            }
            csv += '\n';
        }
    }
    return csv;
}
