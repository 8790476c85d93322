// The display report: runs vesa.exe and appends its "whatvesa.txt" to the results log.
#include "system/vesareport.h"

#include "app/messagebox.h"
#include "app/runstate.h"
#include "platform/winapi.h"
#include "system/filestream.h"
#include "system/runprogram.h"

#include <cstdio>
#include <cstring>

long ReportStartOffset = -1;
long ReportEndOffset = -1;

namespace {
// Long enough for any display survey; a report program that hangs must not hang the benchmark.
constexpr int ReportTimeLimitSeconds = 30;
// A report line is copied in pieces of at most 79 characters.
constexpr int ReportPieceSize = 80;

// The next piece of a report line, without its line end; false at the end of the file. A line
// of exactly 79 characters is one piece: its line end ends it rather than making an empty piece
// of its own. CR characters are dropped, so a report written on Windows (CR LF) reads alike
// everywhere and none reaches the log.
bool ReadReportPiece(FILE *report, char *piece)
{
    int length = 0;
    int c;
    while ((c = std::getc(report)) != EOF && c != '\n') {
        if (c == '\r') continue;
        if (length == ReportPieceSize - 1) {
            std::ungetc(c, report);  // the line goes on: this character starts the next piece
            break;
        }
        piece[length++] = (char)c;
    }
    piece[length] = 0;
    return c != EOF || length > 0;
}
// Notes where the block ended.
void CloseReport(FILE *log)
{
    std::fflush(log);
    std::fseek(log, 0, SEEK_END);
    ReportEndOffset = std::ftell(log);
    std::fclose(log);
}
}  // namespace

int VesaReport()
{
    // Only this fixed name is ever run, found and started directly rather than through the
    // command interpreter: nothing of the command line or the log can reach a shell. When it
    // is missing or fails, an older "whatvesa.txt" is copied, as before.
    (void)RunProgramAndWait("vesa.exe", ReportTimeLimitSeconds);

    FILE *log = OpenAppendStream(LogFileName);
    if (!log) {
        ProgramMessageBox(MainWindow, "Cannot open log file", LogFileName, MB_ICONINFORMATION | MB_OK);
        return 0;
    }
    std::fseek(log, 0, SEEK_END);
    ReportStartOffset = std::ftell(log);
    ReportEndOffset = ReportStartOffset;
    if (std::strlen(CommandsText) > 1) std::fprintf(log, " %s\n\n", CommandsText);

    // The report is the program's own file, never a link: one planted in a shared folder
    // could point at a secret that the log would then show.
    FILE *report = OpenOwnFileToRead("whatvesa.txt");
    if (!report) {
        ProgramMessageBox(MainWindow, "Cannot open file whatvesa.txt", "Error", MB_ICONINFORMATION | MB_OK);
        CloseReport(log);
        return 0;
    }
    char piece[ReportPieceSize];
    while (ReadReportPiece(report, piece))
        std::fprintf(log, " %s\n", piece);
    std::fclose(report);
    CloseReport(log);
    return 1;
}
