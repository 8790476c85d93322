// Log files for the viewer's tests, written in the log's own entry layout.
#pragma once

#include <string>
#include <vector>

namespace viewerfixture {

// One results line as the log writer prints it.
std::string ResultsLine(double mb, double enlarge, double save, double load, double scrollMs, double rate,
                        double rotate, int fast);

struct Entry {
    std::string date = "Tue Dec  9 16:11:00 2003";  // of the title line
    std::vector<std::string> table;                 // results and trace lines, each with its line end
    std::string errorText;                          // an error block before the end-of-run block when set
    std::string osText = " Windows NT Version 5.1, build 2600 Service Pack 2";
    std::string cpuText = " CPU GenuineIntel, Features Code BFEBFBFF, Model Code 00000F29, 2793 MHz";
    std::string batchCommands;
    bool endBlock = true;
};

// The whole entry: header, table, error block, end-of-run block with its End line.
std::string EntryText(const Entry &entry);

// Writes the bytes exactly as given into the current directory; returns the full name.
std::string WriteFile(const std::string &name, const std::string &bytes);

// Sets ViewedLogName to file and reads it as the Last Results or Select Results command do.
int View(const std::string &file, int showLastEntry);

}  // namespace viewerfixture
