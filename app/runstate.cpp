// Definitions and start values of the program-wide run state.
#include "app/runstate.h"

#include "app/exitstatus.h"
#include "app/sizeladder.h"

#include <cstring>

int RunSeconds;
int AutoMode;
int RunVesaReport;
int DebugTrace;
int MinTime;
int WriteThrough;
int TopSizeIndex;
int TopSizeMB;
int Phase;
int SizeIndex;
int QuitRequested;
int ShowPanelRequest;
HCURSOR SavedCursor;
int UseSlotA;
int FastCount;
int PaintWorkImage;
int RunStarted;
int EscapeBaseline;
int LoadSize;
int WorkSize;
int FileSize;
int ImageWidth;
int ImageHeight;
int ShownWidth;
int ShownHeight;
int ShownOffsetX;
int ShownOffsetY;
RECT ClientRect;
int ScrollSteps;
int ShowControlPanel;
int ShowSelectPanel;
int ShowLastEntry;
HWND ControlPanelWindow;
HWND ResultsPanelWindow;
HWND SelectPanelWindow;
char ErrorText[200];
char BatchCommands[256];
char CommandsText[600];
char StartDirectory[MAX_PATH];
char SelectDirectory[MAX_PATH];
char ViewedLogName[MAX_PATH];
int ScreenWidth;
int ScreenHeight;
int ScreenBits;
int ScreenRefresh;
char ScreenText[104];
char DiskFreeText[104];
char MemoryStartLines[7][100];
HINSTANCE ProgramInstance;
HWND MainWindow;

void ResetRunState()
{
    RunSeconds = 2;
    AutoMode = 0;
    RunVesaReport = 1;
    DebugTrace = 0;
    MinTime = 0;
    WriteThrough = 0;
    TopSizeIndex = LadderSize;
    TopSizeMB = 0;
    Phase = 0;
    SizeIndex = 0;
    QuitRequested = 0;
    ShowPanelRequest = 1;
    SavedCursor = nullptr;
    UseSlotA = 1;
    FastCount = 0;
    PaintWorkImage = 0;
    RunStarted = 0;
    EscapeBaseline = 0;
    LoadSize = 0;
    WorkSize = 0;
    FileSize = 0;
    ImageWidth = ImageHeight = 0;
    ShownWidth = ShownHeight = 0;
    ShownOffsetX = ShownOffsetY = 0;
    ClientRect = RECT{0, 0, 0, 0};
    ScrollSteps = 0;
    ShowControlPanel = 1;
    ShowSelectPanel = 0;
    ShowLastEntry = 1;
    std::memset(ErrorText, 0, sizeof ErrorText);
    std::memset(BatchCommands, 0, sizeof BatchCommands);
    std::strcpy(CommandsText, " Commands ");
    std::memset(StartDirectory, 0, sizeof StartDirectory);
    std::memset(SelectDirectory, 0, sizeof SelectDirectory);
    std::strcpy(ViewedLogName, LogFileName);
    ScreenWidth = ScreenHeight = ScreenBits = ScreenRefresh = 0;
    ScreenText[0] = 0;
    DiskFreeText[0] = 0;
    std::memset(MemoryStartLines, 0, sizeof MemoryStartLines);
    ProgramInstance = nullptr;
    MainWindow = nullptr;
    ForgetExitNotes();
}
