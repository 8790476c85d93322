// The throughput chart's numbers as CSV.
#include "tools/chart/chartcsv.h"

#include <cstdio>

namespace {

std::string CsvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string Number(const char *format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string ChartCsv(const std::vector<ChartEntry> &entries)
{
    std::string csv = "file,entry,date,os,cpu";
    for (const char *name : ResultColumnNames)
        csv += std::string(",") + name;
    for (const ChartPanel &panel : ChartPanels)
        if (panel.rateColumn)
            csv += std::string(",") + panel.rateColumn;
    csv += '\n';
    for (const ChartEntry &entry : entries) {
        std::string head = CsvField(entry.file) + ',' + std::to_string(entry.number) + ',' + CsvField(entry.date) +
                           ',' + CsvField(entry.os) + ',' + CsvField(entry.cpu);
        for (const ChartRow &row : entry.rows) {
            csv += head;
            // The logged values have at most two decimals: %.10g gives them back as written.
            for (int v = 0; v < 7; ++v)
                csv += ',' + Number("%.10g", row.values[v]);
            csv += ',' + Number("%.0f", row.values[7]);
            for (const ChartPanel &panel : ChartPanels) {
                if (!panel.rateColumn)
                    continue;
                double rate;
                csv += ',';
                if (PanelRate(panel, row, rate))
                    csv += Number("%.2f", rate);
            }
            csv += '\n';
        }
    }
    return csv;
}
