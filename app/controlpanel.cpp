// The control panel "DIALOG_8" (TestPanel) and ShowPanel, which keeps one panel at a time.
#include "app/controlpanel.h"

#include "app/mainwindow.h"
#include "app/failure.h"
#include "app/messagebox.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "resources/ids.h"
#include "results/resultslog.h"
#include "results/viewer.h"
#include "system/listtext.h"
#include "system/pagefile.h"
#include "system/sysdesc.h"

#include <cstdio>
#include <cstring>

HWND (*ShowSelectedPanel)(HWND owner) = ShowPanel;

namespace {

constexpr WORD ComboSelectionChanged = 1;
constexpr int ComboItems = LadderSize - 3;

// The viewer panels destroy themselves when they close, so a kept handle may be stale.
void DestroyPanel(HWND &panel)
{
    if (panel && IsWindow(panel)) DestroyWindow(panel);
    panel = nullptr;
}

// The images need twice the largest of them; a page file of the program's own on the same disk
// needs its room first.
void WarnIfDiskTooSmall()
{
    long long freeMB = (long long)FreeDiskMB - PageFileDiskMB();
    if (freeMB / 2 >= TopSizeMB) return;
    SetErrorText("WARNING: Insufficient Disk Space\nReduce Maxumum Image Size");
    ProgramMessageBox(MainWindow, ErrorText, "WARNING", MB_ICONEXCLAMATION | MB_OK);
}

void FillTopBox(HWND dialog)
{
    AddLine(dialog, IDC_TOP_BOX, OsText);
    AddLine(dialog, IDC_TOP_BOX, CpuText);
    if (std::strlen(CommandsText) > 1) AddLine(dialog, IDC_TOP_BOX, CommandsText);
    char line[100];
    std::snprintf(line, sizeof line, "%s Results are saved in log file %s",
                  WriteThrough ? " Use WRITE_THROUGH flag. " : " No WRITE_THROUGH flag. ", LogFileName);
    AddLine(dialog, IDC_TOP_BOX, line);
    AddLine(dialog, IDC_TOP_BOX, " ");
}

void FillLeftBox(HWND dialog)
{
    AddLine(dialog, IDC_LEFT_BOX, "  Memory Status Start");
    for (const char *line : MemoryStartLines)
        AddLine(dialog, IDC_LEFT_BOX, line);
    AddLine(dialog, IDC_LEFT_BOX, DiskFreeText);
    if (!RunStarted) return;
    AddLine(dialog, IDC_LEFT_BOX, " ");
    AddLine(dialog, IDC_LEFT_BOX, "  Memory Status Maximum Use");
    // Line 0, the total physical memory, is already in the start lines.
    for (int i = 1; i < 7; ++i)
        AddLine(dialog, IDC_LEFT_BOX, MemoryMaxLines[i]);
}

void FillSizeCombo(HWND dialog)
{
    for (int k = 0; k < ComboItems; ++k) {
        char item[32];
        std::snprintf(item, sizeof item, "%8.1f", FractionalMB(LadderBytes[k + 3]));
        SendDlgItemMessageA(dialog, IDC_SIZE_COMBO, CB_ADDSTRING, 0, (LPARAM)item);
    }
    SendDlgItemMessageA(dialog, IDC_SIZE_COMBO, CB_SETCURSEL, TopSizeIndex - 4, 0);
}

INT_PTR InitPanel(HWND dialog)
{
    // Known from the start: the disk warning's box delivers commands posted before it (a
    // panel button's), and those must find this panel to destroy or replace it.
    ControlPanelWindow = dialog;
    // Tab stops so that the TAB in the memory lines lines up the numbers.
    int tabStops[3] = {120, 130, 140};
    SendDlgItemMessageA(dialog, IDC_LEFT_BOX, LB_SETTABSTOPS, 3, (LPARAM)tabStops);
    FillTopBox(dialog);
    AddLine(dialog, IDC_BOTTOM_BOX, ScreenText);
    FillLeftBox(dialog);
    FillSizeCombo(dialog);
    WarnIfDiskTooSmall();
    if (ControlPanelWindow != dialog) return 0;  // a command delivered by the warning's box destroyed this panel
    if (WriteThrough) CheckDlgButton(dialog, IDC_WRITE_THROUGH, BST_CHECKED);
    return 1;  // the system gives the focus to the first control
}

int CommandOfButton(int control)
{
    switch (control) {
    case IDC_EXIT: return IDM_EXIT;
    case IDC_RUN_TESTS: return IDM_RUN_TESTS;
    case IDC_LAST: return IDM_LAST_RESULTS;
    case IDC_SELECT: return IDM_SELECT_RESULTS;
    default: return 0;
    }
}

void PanelCommand(HWND dialog, int control, int code)
{
    if (int command = CommandOfButton(control)) PostMessageA(MainWindow, WM_COMMAND, command, 0);
    if (code == 0) {
        // A click or the close box: the panel is made anew, so its lines follow the new
        // settings. ShowPanel destroys this dialog; nothing of it may be touched after.
        WriteThrough = IsDlgButtonChecked(dialog, IDC_WRITE_THROUGH) == BST_CHECKED ? 1 : 0;
        ShowPanel(MainWindow);
    } else if (code == ComboSelectionChanged && control == IDC_SIZE_COMBO) {
        ChooseTopSizeFromCombo((int)SendDlgItemMessageA(dialog, IDC_SIZE_COMBO, CB_GETCURSEL, 0, 0));
        WarnIfDiskTooSmall();
    }
}

}  // namespace

HWND ShowPanel(HWND owner)
{
    DestroyPanel(ControlPanelWindow);
    DestroyPanel(ResultsPanelWindow);
    DestroyPanel(SelectPanelWindow);
    if (ShowControlPanel) {
        // TestPanel keeps the handle itself, so a panel that its own warning's box replaced
        // is not taken back here.
        CreateDialogParamA(ProgramInstance, "DIALOG_8", owner, TestPanel, 0);
        return ControlPanelWindow;
    }
    if (ShowSelectPanel)
        return SelectPanelWindow = CreateDialogParamA(ProgramInstance, "DIALOG_10", owner, ResultSelect, 0);
    return ResultsPanelWindow = CreateDialogParamA(ProgramInstance, "DIALOG_9", owner, ResultData, 0);
}

void DestroyControlPanel() { DestroyPanel(ControlPanelWindow); }

INT_PTR CALLBACK TestPanel(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return InitPanel(dialog);
    if (message == WM_COMMAND) PanelCommand(dialog, LOWORD(wParam), HIWORD(wParam));
    return 0;
}
