// The two "Results" panels: DIALOG_9 (ResultData) shows the entry read last, DIALOG_10
// (ResultSelect) lists one summary per entry of the viewed log to choose from.
#include "results/viewer.h"

#include "app/runstate.h"
#include "resources/ids.h"
#include "results/logformat.h"
#include "system/listtext.h"

#include <climits>
#include <cstdio>

namespace {

// The whole-number column; a value outside int's range (a damaged line) is held at its ends.
int WholeCount(double value)
{
    if (!(value > (double)INT_MIN)) return value != value ? 0 : INT_MIN;
    if (!(value < (double)INT_MAX)) return INT_MAX;
    return (int)value;
}

void AddResultRow(HWND dialog, const double *row)
{
    char text[100] = " ";
    int used = 1;
    // Every value with two decimals, the count of fast bitmaps whole.
    for (int column = 0; column < ResultColumnCount && used < (int)sizeof text - 1; ++column) {
        int added = column != FastBitBltsColumn
                        ? std::snprintf(text + used, sizeof text - used, "%8.2f%c", row[column], Tab)
                        : std::snprintf(text + used, sizeof text - used, "%8d%c", WholeCount(row[column]), Tab);
        used += added;
    }
    AddLine(dialog, IDC_RESULTS_LIST, text);
}

void FillResultsPanel(HWND dialog)
{
    // Columns in dialog units, each wide enough at the dialog font for eight digits or a
    // heading word with its blanks ("Overall  "), the first for "   Mbytes ": the System
    // font under Windows (9 pixels a digit, 9/4 pixels a unit) and the X11 face (8 pixels a
    // character, 2 a unit). Every memory line's label ends between the same two stops at
    // either font, so the values stand in one column.
    int tabStops[7] = {41, 74, 107, 140, 173, 210, 243};
    SendDlgItemMessageA(dialog, IDC_RESULTS_LIST, LB_SETTABSTOPS, 7, (LPARAM)tabStops);

    char text[100];
    std::snprintf(text, sizeof text, "    Input %cEnlarge %c  Save %c   Load %c Scroll %c Scroll  %cRotate %c  Use",
                  Tab, Tab, Tab, Tab, Tab, Tab, Tab);
    AddLine(dialog, IDC_RESULTS_LIST, text);
    std::snprintf(text, sizeof text, "    Image %cDisplay %c  Only  %cDisplay %c/Repeat %cOverall  %c90 deg %c Fast",
                  Tab, Tab, Tab, Tab, Tab, Tab, Tab);
    AddLine(dialog, IDC_RESULTS_LIST, text);
    std::snprintf(text, sizeof text, "   Mbytes %cSeconds %cSeconds %cSeconds %c  msecs %c MB/Sec %cSeconds %c BitBlt",
                  Tab, Tab, Tab, Tab, Tab, Tab, Tab);
    AddLine(dialog, IDC_RESULTS_LIST, text);

    for (int r = 0; r < RowCount && r < MaxResultRows; ++r)
        AddResultRow(dialog, ResultRows[r]);
    AddLine(dialog, IDC_RESULTS_LIST, "    ");
    AddLine(dialog, IDC_RESULTS_LIST, EntryOs);
    AddLine(dialog, IDC_RESULTS_LIST, EntryCpu);
    for (const char *detail : DetailLines)
        AddLine(dialog, IDC_RESULTS_LIST, detail);
}

void FillSelectPanel(HWND dialog)
{
    int tabStops[2] = {SummaryTabStops[0], SummaryTabStops[1]};
    SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_SETTABSTOPS, 2, (LPARAM)tabStops);
    SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_SETHORIZONTALEXTENT, 1200, 0);
    for (int k = 1; k <= EntryCount; ++k) {
        if (k <= MaxSummaries) {
            AddLine(dialog, IDC_SELECT_LIST, EntrySummary[k]);
        } else {
            // Only the first 50 entries have summaries; the later ones stay selectable.
            char text[40];
            std::snprintf(text, sizeof text, " entry %d: not summarised", k);
            AddLine(dialog, IDC_SELECT_LIST, text);
        }
    }
    SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_SETCURSEL, 0, 0);
}

// Destroys a viewer panel from its own procedure and forgets its handle, so that ShowPanel
// never destroys a window that no longer exists.
void ClosePanel(HWND dialog, HWND &handle)
{
    DestroyWindow(dialog);
    if (handle == dialog) handle = nullptr;
}

}  // namespace

extern "C" INT_PTR CALLBACK ResultData(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        FillResultsPanel(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    if (HIWORD(wParam) == 0 && LOWORD(wParam) == IDOK) {
        ClosePanel(dialog, ResultsPanelWindow);
        ShowControlPanel = 1;
        ShowPanelRequest = 1;
    }
    return 1;
}

extern "C" INT_PTR CALLBACK ResultSelect(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) {
        FillSelectPanel(dialog);
        return 1;
    }
    if (message != WM_COMMAND) return 0;
    if (HIWORD(wParam) != 0) return 1;
    if (LOWORD(wParam) == IDOK) {
        int index = (int)SendDlgItemMessageA(dialog, IDC_SELECT_LIST, LB_GETCURSEL, 0, 0);
        ClosePanel(dialog, SelectPanelWindow);
        ShowControlPanel = 0;
        ShowSelectPanel = 0;
        if (ParseEntry(index + 1) == 0) ShowControlPanel = 1;
        ShowPanelRequest = 1;
    } else if (LOWORD(wParam) == IDCANCEL) {
        ClosePanel(dialog, SelectPanelWindow);
        ShowControlPanel = 1;
        ShowPanelRequest = 1;
    }
    return 1;
}
