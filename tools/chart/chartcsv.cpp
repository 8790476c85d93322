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
        std::string head = CsvField(entry.file) + ',' + std::to_string(entry.number) + ',' + CsvField(entry.date) +
                           ',' + CsvField(entry.os) + ',' + CsvField(entry.cpu);
        for (const ChartRow &row : entry.rows) {
            csv += head;
            // The logged values have at most two decimals: %.10g gives them back as written.
            for (int v = 0; v < 7; ++v)
                csv += ',' + FormatText("%.10g", row.values[v]);
            csv += ',' + FormatText("%.0f", row.values[7]);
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
