// The main window's procedure: the paint step, the menu commands and the results viewer's
// two ways in.
#include "app/mainwindow.h"

#include "app/controlpanel.h"
#include "app/fatalerror.h"
#include "app/mainloop.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "imageops/holders.h"
#include "resources/ids.h"
#include "results/resultslog.h"
#include "results/viewer.h"

#include <cstring>

namespace {

void ShowHelpDialog(HWND window, const char *templateName)
{
    DestroyControlPanel();
    DialogBoxParamA(ProgramInstance, templateName, window, AboutDlgProc, 0);
    ShowPanel(window);
}

void ShowLastResults()
{
    std::strcpy(ViewedLogName, LogFileName);
    SetCurrentDirectoryA(StartDirectory);
    ShowControlPanel = 0;
    ShowSelectPanel = 0;
    ShowLastEntry = 1;
    if (!OpenLogForViewing()) ShowControlPanel = 1;
    ShowPanel(MainWindow);
}

void SelectResults(HWND window)
{
    std::strcpy(ViewedLogName, LogFileName);
    SetCurrentDirectoryA(SelectDirectory);
    OPENFILENAMEA request;
    std::memset(&request, 0, sizeof request);
    // The structure's own size: 76 bytes is the 32-bit layout, and a 64-bit program whose
    // size does not match its structure is refused by the dialog.
    request.lStructSize = sizeof(OPENFILENAMEA);
    request.hwndOwner = window;
    request.lpstrFilter = "File (*.txt)\0*.txt\0";
    request.nFilterIndex = 1;
    request.lpstrFile = ViewedLogName;
    request.nMaxFile = MAX_PATH;
    request.Flags = OFN_HIDEREADONLY;
    request.lpstrDefExt = "";
    if (GetOpenFileNameA(&request)) {
        // The dialog has moved the current directory to the chosen file's folder.
        GetCurrentDirectoryA(MAX_PATH, SelectDirectory);
        ShowControlPanel = 0;
        ShowSelectPanel = 1;
        ShowLastEntry = 0;
        if (!OpenLogForViewing()) ShowControlPanel = 1;
    }
    SetCurrentDirectoryA(StartDirectory);
    ShowPanel(window);
}

// False only for a failed Run Tests: FatalError has run and the program is ending.
bool RunCommand(HWND window, int command)
{
    switch (command) {
    case IDM_ABOUT: ShowHelpDialog(window, "AboutBox"); break;
    case IDM_DESCRIPTION: ShowHelpDialog(window, "RelHelp"); break;
    case IDM_BATCH_HELP: ShowHelpDialog(window, "BatchHelp"); break;
    case IDM_VERSION_INFO: ShowHelpDialog(window, "VersionInfo"); break;
    case IDM_EXIT:
        RunStarted = 0;
        Cleanup();
        QuitRequested = 1;
        break;
    case IDM_LAST_RESULTS: ShowLastResults(); break;
    case IDM_RUN_TESTS: return AutomaticStart() != 0;
    case IDM_SELECT_RESULTS: SelectResults(window); break;
    default: break;
    }
    return true;
}

void DrawCurrentImage(HDC dc)
{
    if (PaintWorkImage) {
        if (WorkImage.fast)
            BitBlt(dc, 0, 0, ShownWidth, ShownHeight, WorkImage.dc, 0, 0, SRCCOPY);
        else
            StretchDIBits(dc, 0, 0, ShownWidth, ShownHeight, 0, 0, ShownWidth, ShownHeight,
                          WorkImage.memory + BmpPixelOffset, (const BITMAPINFO *)WorkImage.dibHeader, DIB_RGB_COLORS,
                          SRCCOPY);
    } else if (DisplaySource.valid) {
        if (DisplaySource.fast)
            BitBlt(dc, 0, 0, ShownWidth, ShownHeight, DisplaySource.dc, ShownOffsetX, ShownOffsetY, SRCCOPY);
        else
            StretchDIBits(dc, 0, 0, ShownWidth, ShownHeight, ShownOffsetX, 0, ShownWidth, ShownHeight,
                          DisplaySource.dibPixels, (const BITMAPINFO *)DisplaySource.dibHeader, DIB_RGB_COLORS,
                          SRCCOPY);
    }
}

// Maximised, a window lays its frame beyond the screen's edges; Wine lays a pop-up window's
// menu bar above the top edge as well, and with it the caption, which is the status line.
// Only the frame goes off the screen, on each side alike.
void KeepCaptionOnScreen(MINMAXINFO *limits)
{
    const int frameX = GetSystemMetrics(SM_CXFIXEDFRAME);
    const int frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
    limits->ptMaxPosition = POINT{-frameX, -frameY};
    limits->ptMaxSize = POINT{GetSystemMetrics(SM_CXSCREEN) + 2 * frameX, GetSystemMetrics(SM_CYSCREEN) + 2 * frameY};
}

}  // namespace

void PaintStep(HWND window)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    GetClientRect(window, &ClientRect);
    Rectangle(dc, ClientRect.left, ClientRect.top, ClientRect.right, ClientRect.bottom);
    if (RunStarted) {
        PutUpWaitCursor();
        if (DebugTrace && LogIsOpen()) WriteTraceLine("WM_PAINT,", Phase, LadderBytesOrZero(SizeIndex));
        DrawCurrentImage(dc);
        RestoreSavedCursor();
    }
    EndPaint(window, &paint);
}

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_DESTROY:
        Cleanup();
        QuitRequested = 1;
        break;
    case WM_PAINT: PaintStep(window); break;
    case WM_GETMINMAXINFO: KeepCaptionOnScreen((MINMAXINFO *)lParam); return 0;
    case WM_COMMAND:
        if (!RunCommand(window, LOWORD(wParam))) return 0;
        PaintStep(window);
        break;
    default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
