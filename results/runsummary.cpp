// The summary of an unattended run, read back from the log so that it is what the run appended
// byte for byte: its entry and the display report below it.
#include "results/runsummary.h"

#include "app/runstate.h"
#include "results/resultslog.h"
#include "system/terminalview.h"
#include "system/vesareport.h"
#include "system/usertext.h"

#include <cstdio>
#include <vector>

namespace {

// Appends the bytes of the log from start up to end.
void ReadSpan(std::FILE *log, long start, long end, std::vector<char> &bytes)
{
    if (start < 0 || end <= start || std::fseek(log, start, SEEK_SET) != 0) return;
    size_t had = bytes.size();
    bytes.resize(had + (size_t)(end - start));
    bytes.resize(had + std::fread(bytes.data() + had, 1, (size_t)(end - start), log));
}

}  // namespace

// The entry and the display report that followed it: all that the run appended.
void PrintRunSummary()
{
    if (!AutoMode || EntryStartOffset < 0 || EntryEndOffset <= EntryStartOffset) return;
    // A terminal that showed the table as it formed gets the rest of the entry only.
    long from = EntryStartOffset;
    if (EntryTableEndOffset > EntryStartOffset && StandardOutputShowsTable()) from = EntryTableEndOffset;
    std::FILE *log = std::fopen(LogFileName, "rb");
    if (!log) return;
    std::vector<char> bytes;
    ReadSpan(log, from, EntryEndOffset, bytes);
    if (ReportStartOffset >= EntryEndOffset) ReadSpan(log, ReportStartOffset, ReportEndOffset, bytes);
    std::fclose(log);
    // A reader that has gone loses the summary; the log keeps it, and the run's status stays.
    (void)WriteStandardOutput(bytes.data(), bytes.size());
}
