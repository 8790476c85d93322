// The display report: runs vesa.exe and appends its "whatvesa.txt" to the results log.
#include "system/vesareport.h"

#include "app/runstate.h"
#include "platform/winapi.h"
#include "system/runprogram.h"

#include <cstdio>
#include <cstring>

namespace {
// Long enough for any display survey; a report program that hangs must not hang the benchmark.
constexpr int ReportTimeLimitSeconds = 30;
}  // namespace

int VesaReport()
{
    // Only this fixed name is ever run, found and started directly rather than through the
    // command interpreter: nothing of the command line or the log can reach a shell. When it
    // is missing or fails, an older "whatvesa.txt" is copied, as before.
    RunProgramAndWait("vesa.exe", ReportTimeLimitSeconds);

    FILE *log = std::fopen("ROROdod.txt", "a+");
    if (!log) {
        MessageBoxA(MainWindow, "Cannot open log file", "ROROdod.txt", MB_ICONINFORMATION | MB_OK);
        return 0;
    }
    if (std::strlen(CommandsText) > 1)
        std::fprintf(log, " %s\n\n", CommandsText);

    FILE *report = std::fopen("whatvesa.txt", "r");
    if (!report) {
        MessageBoxA(MainWindow, "Cannot open file whatvesa.txt", "Error", MB_ICONINFORMATION | MB_OK);
        std::fclose(log);
        return 0;
    }
    // Pieces of at most 79 characters: a longer line continues on the next line of the log.
    char piece[80];
    while (std::fgets(piece, sizeof piece, report)) {
        piece[std::strcspn(piece, "\n")] = 0;
        std::fprintf(log, " %s\n", piece);
    }
    std::fclose(report);
    std::fclose(log);
    return 1;
}
