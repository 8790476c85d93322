// Start-up: the window class and full-screen window, the start-up texts, the top size and
// the batch parameters, then the automatic start and the main loop.
#include "app/startup.h"

#include "app/batchparams.h"
#include "app/exitstatus.h"
#include "app/failure.h"
#include "app/fatalerror.h"
#include "app/mainloop.h"
#include "app/mainwindow.h"
#include "app/messagebox.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/screenops.h"
#include "results/logformat.h"
#include "results/runlock.h"
#include "system/listtext.h"
#include "system/memmonitor.h"
#include "system/memorycap.h"
#include "system/pagefile.h"
#include "system/sysdesc.h"

#include <cstdio>
#include <cstring>

namespace {

// The lowest row of the memory table; where the memory is too small even for it the
// cleanup of the stop still uses it to choose the files it deletes.
constexpr uint64_t LeastMemoryBytes = 3ULL << 20;
void RegisterMainClass(HINSTANCE instance)
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "GenericIcon");
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    windowClass.lpszMenuName = "GenericMenu";
    windowClass.lpszClassName = "Pelorix";
    RegisterClassA(&windowClass);
}

HWND CreateMainWindow(HINSTANCE instance)
{
    return CreateWindowExA(0, "Pelorix", " BMP Save/Load/Move/Edit Benchmark ",
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MAXIMIZE, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                           GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
}

// Upper-cases a to z only (no locale), cutting the line to what BatchCommands holds.
void KeepCommandLine(const char *commandLine)
{
    size_t n = 0;
    for (; commandLine && commandLine[n] && n < sizeof BatchCommands - 1; ++n) {
        char c = commandLine[n];
        BatchCommands[n] = c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
    }
    BatchCommands[n] = 0;
    if (std::strlen(BatchCommands) < 2)
        CommandsText[0] = 0;
    else
        std::strcat(CommandsText, BatchCommands);
}

void ReadScreenSettings()
{
    HDC dc = GetDC(MainWindow);
    ScreenBits = GetDeviceCaps(dc, BITSPIXEL);
    ScreenWidth = GetDeviceCaps(dc, HORZRES);
    ScreenHeight = GetDeviceCaps(dc, VERTRES);
    ScreenRefresh = GetDeviceCaps(dc, VREFRESH);
    ReleaseDC(MainWindow, dc);
}

void MakeScreenText()
{
    if (ScreenRefresh > 1)
        std::snprintf(ScreenText, sizeof ScreenText, " Screen setting %d x %d x %d, at %d Hz", ScreenWidth,
                      ScreenHeight, ScreenBits, ScreenRefresh);
    else
        std::snprintf(ScreenText, sizeof ScreenText, " Initial screen setting %d x %d x %d, at default Hz", ScreenWidth,
                      ScreenHeight, ScreenBits);
}

// Whole MB of the 64-bit figures: a 32-bit record overflows with 4 GB or more.
void MakeMemoryStartLines()
{
    const MEMORYSTATUSEX &status = MemoryMonitor::Status;
    // Figures in the order of the memory line labels.
    const int figures[7] = {
        WholeMB(status.ullTotalPhys),     (int)status.dwMemoryLoad,         WholeMB(status.ullAvailPhys),
        WholeMB(status.ullTotalPageFile), WholeMB(status.ullAvailPageFile), WholeMB(status.ullTotalVirtual),
        WholeMB(status.ullAvailVirtual),
    };
    for (int i = 0; i < 7; ++i)
        std::snprintf(MemoryStartLines[i], sizeof MemoryStartLines[i], "%s%c%d", MemoryLabels[i], Tab, figures[i]);
}

// RAMCAP: the cap must be in place before the survey, which then describes the capped machine.
// A refusal is told on standard error too, since the box of an interactive start may be on a
// display nobody watches (an unattended start gets no box: the box helper tells stderr itself,
// AUTO being read before this).
bool ApplyMemoryCap()
{
    int capMB = ReadMemoryCap();
    if (!capMB) return true;
    char refusal[600];
    if (!CapPhysicalMemory(capMB, refusal, sizeof refusal)) {
        if (!AutoMode) std::fprintf(stderr, "%s\n", refusal);
        ProgramMessageBox(MainWindow, refusal, "RAMCAP", MB_OK);
        return false;
    }
    return true;
}

// PAGEFILE, or for a capped run without one a page file of three times the largest image, as
// the control panel advises: the images beyond the cap then page instead of being refused.
// Set up once the top size is known and before the memory lines describe the machine.
void ApplyPageFile()
{
    int pageFileMB = ReadPageFileSize();
    bool asked = pageFileMB >= 0;
    if (!asked) pageFileMB = MemoryIsCapped() ? 3 * (TopSizeMB > 0 ? TopSizeMB : 1) : 0;
    if (pageFileMB > 0) ProvidePageFile(pageFileMB, asked, StartDirectory);
    if (!MemoryIsCapped()) return;
    MEMORYSTATUSEX status = {};
    ReadMemoryStatus(&status);
    if (!CappedMachineCanPage(status))
        std::fprintf(stderr, "RAMCAP %d: no swap or page file: sizes beyond the cap are refused, not paged\n",
                     ReadMemoryCap());
}

}  // namespace

int BringUpProgram(HINSTANCE instance, LPSTR commandLine)
{
    ResetRunState();
    ReleaseStartFolder();  // a fresh start holds no folder yet (tests start many in one process)
    ProgramInstance = instance;
    RegisterMainClass(instance);
    MainWindow = CreateMainWindow(instance);
    if (!MainWindow) {
        NoteStartFailed();
        return 0;
    }
    KeepCommandLine(commandLine);
    // The batch parameters come first, so that an unattended start never waits at a box, not
    // even one of RAMCAP's; MAXSIZE's choice (a ladder index, so the ladder is filled first)
    // replaces the memory-derived top size further on.
    FillSizeLadder();
    int maxSizeTop = 0;
    ReadBatchParameters(&maxSizeTop);
    if (!ApplyMemoryCap()) {
        NoteStartFailed();
        return 0;
    }
    GetCurrentDirectoryA(MAX_PATH, StartDirectory);
    std::strcpy(SelectDirectory, StartDirectory);
    ReadScreenSettings();
    DescribeSystem();
    std::snprintf(DiskFreeText, sizeof DiskFreeText, "  Free disk space MB %c%d", Tab, (int)FreeDiskMB);
    int top = TopSizeFromMemory(TotalPhysMemory);
    if (!top) {
        TopSizeIndex = TopSizeFromMemory(LeastMemoryBytes);
        SetErrorText("Insufficient memory");
        FatalError();
        NoteStartFailed();
        return 0;
    }
    TopSizeIndex = top;
    EscapeBaseline = ReadEscapeState();
    MakeScreenText();
    if (maxSizeTop) TopSizeIndex = maxSizeTop;
    TopSizeMB = TopSizeMBFor(TopSizeIndex);
    ApplyPageFile();
    MemoryMonitor::ReadStatus();
    MakeMemoryStartLines();
    MemoryMonitor::Init();
    ShowWindow(MainWindow, SW_SHOWMAXIMIZED);
    UpdateWindow(MainWindow);
    return 1;
}

int StartUp(HINSTANCE instance, LPSTR commandLine)
{
    if (!BringUpProgram(instance, commandLine) || (AutoMode && !AutomaticStart())) return ProgramExitStatus(0);
    return MainLoop();
}
