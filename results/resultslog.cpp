// The results log writer: every line of an entry of "ROROdod.txt", byte for byte.
#include "results/resultslog.h"

#include "app/exitstatus.h"
#include "app/failure.h"
#include "app/runstate.h"
#include "platform/winapi.h"
#include "results/logformat.h"
#include "results/sizeresults.h"
#include "system/filestream.h"
#include "system/memmonitor.h"
#include "system/streamerror.h"
#include "system/sysdesc.h"
#include "system/usertext.h"

#include <cstdio>
#include <cstring>
#include <ctime>

SizeResultRecord SizeResult[LadderSize];
char DateText[26];
char MemoryMaxLines[7][100];
int EndBlockWritten;
long EntryStartOffset = -1;
long EntryEndOffset = -1;
long EntryTableEndOffset = -1;

namespace {

FILE *Log;

const char AttributionText[] = "Pelorix benchmark - measures image work as images outgrow memory";

// The date in the fixed English form of the run-time library's date text, whatever the locale.
void FormatDateText(const std::tm &when, char text[26])
{
    char full[80];
    std::snprintf(full, sizeof full, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", DateWeekdays[when.tm_wday],
                  DateMonths[when.tm_mon], when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec, when.tm_year + 1900);
    std::snprintf(text, 26, "%.25s", full);
}

// A lost write is told once, on standard error and (unless AUTO) in a box, and the run counts
// as failed; the log is closed, so that nothing more follows the part that was lost.
void GiveUpTheLog()
{
    const DWORD code = StreamWriteErrorCode();
    std::fclose(Log);
    Log = nullptr;
    char text[200];
    std::snprintf(text, sizeof text, "Cannot write results file %s", LogFileName);
    AppendErrorCode(text, sizeof text, code);
    TellOnStandardError(text);
    NoteRunFailed();
    if (!AutoMode) MessageBoxA(MainWindow, text, "Error", MB_OK | MB_ICONEXCLAMATION);
}

// False when a write since the last flush or the flush itself failed; the log is closed then.
bool FlushLog()
{
    if (std::fflush(Log) == 0 && !std::ferror(Log)) return true;
    GiveUpTheLog();
    return false;
}

// False when the last writes were lost (the loss is told). Notes where this run's writing
// ended, for the summary of an unattended run.
bool CloseLog()
{
    if (!FlushLog()) return false;
    std::fseek(Log, 0, SEEK_END);
    EntryEndOffset = std::ftell(Log);
    std::fclose(Log);
    Log = nullptr;
    return true;
}

// An entry begins on a line of its own, also after a write that a full disk cut short.
void EndEarlierLastLine()
{
    if (std::fseek(Log, -1, SEEK_END) != 0) return;  // an empty log
    const int last = std::fgetc(Log);
    std::fseek(Log, 0, SEEK_END);
    if (last != EOF && last != '\n') std::fputc('\n', Log);
}

}  // namespace

void MakeDateText()
{
    std::time_t now = std::time(nullptr);
    const std::tm *local = std::localtime(&now);
    std::tm unknown = {};  // a clock the library cannot convert gives a zero date, not a crash
    FormatDateText(local ? *local : unknown, DateText);
}

int OpenResultsLog()
{
    if (Log) return 1;
    Log = OpenAppendStream(LogFileName);
    if (!Log) return 0;
    EndEarlierLastLine();
    std::fseek(Log, 0, SEEK_END);
    EntryStartOffset = std::ftell(Log);
    EntryEndOffset = EntryTableEndOffset = -1;
    return 1;
}

bool LogIsOpen() { return Log != nullptr; }

void CloseResultsLog()
{
    if (Log) CloseLog();
}

void WriteLogHeader()
{
    if (!Log) return;
    MakeDateText();
    std::fprintf(Log, "%s\n", LogSeparatorLine);
    std::fprintf(Log, "%s %s %s\n", EntryTitleHead, ProgramVersionText, DateText);
    std::fprintf(Log, "           %s\n\n", AttributionText);
    std::fputs(ResultsHeadingText().c_str(), Log);
    if (FlushLog()) EntryTableEndOffset = std::ftell(Log);
}

std::string ResultsHeadingText()
{
    return std::string(ResultsHeadings[0]) + "\n" + ResultsHeadings[1] + "\n" + ResultsHeadings[2] + "\n\n";
}

std::string CurrentResultsLineText()
{
    const SizeResultRecord &result = SizeResult[SizeIndex];
    const double values[ResultColumnCount] = {
        FractionalMB(LoadSize),         result.enlargeDisplaySecs, result.saveSecs,   result.loadDisplaySecs,
        result.scrollStepSecs * 1000.0, result.scrollMBPerSec,     result.rotateSecs, (double)FastCount,
    };
    return ResultsLineText(values);
}

void WriteResultsLine()
{
    if (!Log) return;
    std::fputs(CurrentResultsLineText().c_str(), Log);
    if (FlushLog()) EntryTableEndOffset = std::ftell(Log);
}

void WriteTraceLine(const char *note, int phase, int sizeBytes)
{
    if (!Log) return;
    std::fprintf(Log, "%s%2d Size %d ", TraceHead, phase, sizeBytes);
    if (*note) std::fprintf(Log, "%s ", note);
    MemoryMonitor::Sample();
    std::fprintf(Log, " MB Free RAM %d PageFile %d\n", WholeMB((long long)MemoryMonitor::Status.ullAvailPhys),
                 WholeMB((long long)MemoryMonitor::Status.ullAvailPageFile));
    FlushLog();
}

void WriteErrorBlock()
{
    if (!Log) return;
    std::fprintf(Log, "\n%s%s \n\n", ErrorHead, ErrorText);
}

void WriteEndBlock()
{
    if (!Log) return;
    char title[200];
    std::snprintf(title, sizeof title, "  %s", " BMP Save/Load/Move/Edit Benchmark ");
    SetWindowTextA(MainWindow, title);

    std::fprintf(Log, "\n %s\n", OsText);
    std::fprintf(Log, " %s\n", CpuText);
    std::fprintf(Log, "%s\n", MemoryHeading);

    const MEMORYSTATUSEX &status = MemoryMonitor::Status;
    // Figures in the order of the labels; the log and the control panel print the same seven.
    const char *const *labels = MemoryLabels;
    const int figures[MemoryLineCount] = {
        WholeMB((long long)status.ullTotalPhys),
        (int)MemoryMonitor::MaxMemoryLoad,
        WholeMB((long long)MemoryMonitor::MinAvailPhys),
        WholeMB((long long)status.ullTotalPageFile),
        WholeMB((long long)MemoryMonitor::MinAvailPageFile),
        WholeMB((long long)status.ullTotalVirtual),
        WholeMB((long long)MemoryMonitor::MinAvailVirtual),
    };
    for (int row = 0; row < MemoryLineCount; ++row) {
        std::fprintf(Log, "%s%d\n", labels[row], figures[row]);
        std::snprintf(MemoryMaxLines[row], sizeof MemoryMaxLines[row], "%s%c%d", labels[row], 9, figures[row]);
    }

    double screenfulMB = ScreenBits * 0.125 * ScreenWidth * 0.001 * ScreenHeight * 0.001;
    std::fprintf(Log, "%s%d x %d x %d bits = %4.1f MB\n", ScreenHead, ScreenWidth, ScreenHeight, ScreenBits,
                 screenfulMB);
    if (BatchCommands[0]) std::fprintf(Log, "%s%s\n", BatchCommandsHead, BatchCommands);
    std::fprintf(Log, "\n%s\n", WriteThrough ? WriteThroughNote : BufferedNote);
    if (!FlushLog()) return;

    MakeDateText();
    std::fprintf(Log, "\n%s%s \n", EndHead, DateText);
    if (CloseLog()) EndBlockWritten = 1;
}
