// Logs for the chart's tests: entries in the log's own layout with a date and OS of their own.
#pragma once

#include "tests/viewer_logfixture.h"
#include "tools/chart/chartdata.h"

#include <string>

namespace chartfixture {

// An entry whose title line carries date and whose OS line reads os.
inline std::string DatedEntry(viewerfixture::Entry entry, const std::string &date, const std::string &os)
{
    entry.osText = os;
    std::string text = viewerfixture::EntryText(entry);
    const std::string fixtureDate = "Tue Dec  9 16:11:00 2003";
    text.replace(text.find(fixtureDate), fixtureDate.size(), date);
    return text;
}

// Results lines for the sizes 1, 2 and 4 MB whose times imply rate MB/s throughout; the
// scroll column logs rate itself.
inline std::vector<std::string> SteadyTable(double rate)
{
    std::vector<std::string> table;
    for (double mb : {1.0, 2.0, 4.0})
        table.push_back(viewerfixture::ResultsLine(mb, mb / rate, mb / rate, mb / rate, 1.0, rate, mb / rate, 3));
    return table;
}

// An entry as the reader gives one of a finished run, made by hand.
inline ChartEntry MadeEntry(const std::string &file, int number, const std::string &date, const std::string &os,
                            const std::string &cpu, const std::string &error)
{
    ChartEntry entry{file, number, {}};
    entry.log.date = date;
    entry.log.os = os;
    entry.log.cpu = cpu;
    entry.log.error = error;
    entry.log.finished = true;
    return entry;
}

}  // namespace chartfixture
