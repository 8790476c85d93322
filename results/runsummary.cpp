// The summary of an unattended run, read back from the log so that it is the entry byte for byte.
#include "results/runsummary.h"

#include "app/runstate.h"
#include "results/resultslog.h"
#include "system/terminalview.h"
#include "system/usertext.h"

#include <cstdio>
#include <vector>

void PrintRunSummary()
{
    if (!AutoMode || EntryStartOffset < 0 || EntryEndOffset <= EntryStartOffset) return;
    // A terminal that showed the table as it formed gets the rest of the entry only.
    long from = EntryStartOffset;
    if (EntryTableEndOffset > EntryStartOffset && StandardOutputShowsTable()) from = EntryTableEndOffset;
    std::FILE *log = std::fopen(LogFileName, "rb");
    if (!log) return;
    std::vector<char> entry((size_t)(EntryEndOffset - from));
    size_t got = 0;
    if (std::fseek(log, from, SEEK_SET) == 0) got = std::fread(entry.data(), 1, entry.size(), log);
    std::fclose(log);
    WriteStandardOutput(entry.data(), got);
}
