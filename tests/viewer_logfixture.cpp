// Log files for the viewer's tests, in the log's entry layout.
#include "tests/viewer_logfixture.h"

#include "app/runstate.h"
#include "results/viewer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace viewerfixture {

std::string ResultsLine(double mb, double enlarge, double save, double load, double scrollMs, double rate,
                        double rotate, int fast)
{
    char line[200];
    std::snprintf(line, sizeof line, " %7.1f %7.2f %7.2f %7.2f %7.1f %7.1f %7.2f %6d\n", mb, enlarge, save, load,
                  scrollMs, rate, rotate, fast);
    return line;
}

std::string EntryText(const Entry &entry)
{
    std::string text = " " + std::string(68, '#') + "\n";
    text += " BMP Image Save/Load/Edit Test Version 2.2 " + entry.date + "\n\n";
    text += "           Fixture attribution line\n\n";
    text += "   Input Enlarge    Save    Load  Scroll  Scroll  Rotate     Use\n";
    text += "   Image Display         Display /Repeat Overall  90 deg    Fast\n";
    text += "  Mbytes    Secs    Secs    Secs   msecs  MB/Sec    Secs  BitBlt\n\n";
    for (const std::string &line : entry.table)
        text += line;
    if (!entry.errorText.empty()) text += "\n  ERROR MESSAGE " + entry.errorText + " \n\n";
    if (!entry.endBlock) return text;
    text += "\n " + entry.osText + "\n";
    text += " " + entry.cpuText + "\n";
    text += "  Memory Status Maximum Use\n";
    text += "  Mbytes of physical memory    512\n";
    text += "  Percent of memory in use     87\n";
    text += "  Free physical memory Mbytes  12\n";
    text += "  Mbytes of paging file        1246\n";
    text += "  Free Mbytes of paging file   301\n";
    text += "  User Mbytes of virtual space 2047\n";
    text += "  Free user virtual Mbytes     1020\n";
    text += "  Screen setting 1024 x 768 x 32 bits =  3.1 MB\n";
    if (!entry.batchCommands.empty()) text += "  Batch Commands: " + entry.batchCommands + "\n";
    text += "\n  Revision CreateFile not using FILE_FLAG_WRITE_THROUGH \n";
    text += "\n                    End at Tue Dec  9 16:20:31 2003 \n \n";
    return text;
}

std::string WriteFile(const std::string &name, const std::string &bytes)
{
    std::filesystem::path file = std::filesystem::current_path() / name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file.string();
}

int View(const std::string &file, int showLastEntry)
{
    std::snprintf(ViewedLogName, sizeof ViewedLogName, "%s", file.c_str());
    ShowLastEntry = showLastEntry;
    return OpenLogForViewing();
}

}  // namespace viewerfixture
