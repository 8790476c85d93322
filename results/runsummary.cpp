// The summary of an unattended run, read back from the log so that it is the entry byte for byte.
#include "results/runsummary.h"

#include "app/runstate.h"
#include "results/resultslog.h"
#include "system/usertext.h"

#include <cstdio>
#include <vector>

void PrintRunSummary()
{
    if (!AutoMode || EntryStartOffset < 0 || EntryEndOffset <= EntryStartOffset) return;
    std::FILE *log = std::fopen(LogFileName, "rb");
    if (!log) return;
    std::vector<char> entry((size_t)(EntryEndOffset - EntryStartOffset));
    size_t got = 0;
    if (std::fseek(log, EntryStartOffset, SEEK_SET) == 0) got = std::fread(entry.data(), 1, entry.size(), log);
    std::fclose(log);
    WriteStandardOutput(entry.data(), got);
}
