// The program-wide run state: batch parameters, run stepping, panel selector, display
// geometry and the start-up texts. Every subsystem reads and writes these directly.
#pragma once

#include "platform/winapi.h"

// Batch parameters (start-up values; see ResetRunState).
extern int RunSeconds;
extern int AutoMode;
extern int RunVesaReport;
extern int DebugTrace;
extern int MinTime;
extern int WriteThrough;

// Size limits.
extern int TopSizeIndex;
extern int TopSizeMB;

// Run stepping.
extern int Phase;
extern int SizeIndex;
extern int QuitRequested;
extern int ShowPanelRequest;
extern HCURSOR SavedCursor;
extern int UseSlotA;
extern int FastCount;
extern int PaintWorkImage;
extern int RunStarted;
extern int EscapeBaseline;

// Sizes of the images in play, in bytes.
extern int LoadSize;
extern int WorkSize;
extern int FileSize;

// Display geometry.
extern int ImageWidth;
extern int ImageHeight;
extern int ShownWidth;
extern int ShownHeight;
extern int ShownOffsetX;
extern int ShownOffsetY;
extern RECT ClientRect;
extern int ScrollSteps;

// Panel selector.
extern int ShowControlPanel;
extern int ShowSelectPanel;
extern int ShowLastEntry;
// The panel that exists, at most one: each is destroyed before another is made.
extern HWND ControlPanelWindow;
extern HWND ResultsPanelWindow;
extern HWND SelectPanelWindow;
// The control panel's ShowPanel: destroys whichever panel exists and creates the one the
// selector names. Reached through here by the end of a run, which does not call up into app/.
extern HWND (*ShowSelectedPanel)(HWND owner);

// The message of a failure, filled before FatalError.
extern char ErrorText[200];

// Start-up texts and settings.
extern char BatchCommands[256];
extern char CommandsText[600];
extern char StartDirectory[MAX_PATH];
extern char SelectDirectory[MAX_PATH];
// The results log, in the current directory: every run appends to it, the viewer opens it
// unless another log is chosen.
constexpr char LogFileName[] = "ROROdod.txt";
extern char ViewedLogName[MAX_PATH];
extern int ScreenWidth;
extern int ScreenHeight;
extern int ScreenBits;
extern int ScreenRefresh;
extern char ScreenText[104];
extern char DiskFreeText[104];
extern char MemoryStartLines[7][100];

extern HINSTANCE ProgramInstance;
extern HWND MainWindow;

// Puts every field above back to its start value (a fresh program start; tests use it).
void ResetRunState();

// Bytes to whole MB for texts (fraction dropped) and to fractional MB (bytes x 2^-20).
inline int WholeMB(long long bytes) { return (int)(bytes >> 20); }
inline double FractionalMB(double bytes) { return bytes * 9.5367431640625e-07; }
