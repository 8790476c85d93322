// The progress panels: the bar panel "PROGRESS" and the text panel "PROGRESS2".
#pragma once

#include "platform/winapi.h"

extern char PanelText[100];
extern HWND PanelWindow;
extern HWND PanelBar;

// Opens a bar panel with the range 0..range and the printf-style line, kept in PanelText (cut
// at its size) for the panel to show; 0 after the fatal error path ran, with the failure's
// code as the last error again.
[[nodiscard]] int startProgress(int range, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Destroys the bar, then the panel, each only when it exists; returns 1.
int CloseProgressPanel();
// Opens the text panel with the printf-style line, kept in PanelText (cut at its size) for the
// panel to show; its failure is not tested. CloseProgressPanel closes it.
void OpenTextPanel(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The bar's step once after a successful startProgress, then one step per unit of work.
void SetBarStep();
void StepBar();

extern "C" INT_PTR CALLBACK ProgressProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" INT_PTR CALLBACK ProgressProc2(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
