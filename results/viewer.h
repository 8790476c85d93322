// The results viewer: reads log entries back by fixed positions and shows them in the
// "Results" panels DIALOG_9 (ResultData) and DIALOG_10 (ResultSelect).
#pragma once

#include "platform/winapi.h"
#include "results/logformat.h"

constexpr int MaxResultRows = 40;
constexpr int MaxSummaries = 50;
// The selection list shows each summary in three columns at these tab stops (dialog units),
// cut to what fits the list at the dialog font: the date, the OS text and the CPU text.
constexpr int SummaryTabStops[2] = {102, 199};
constexpr int SummaryDateChars = 24;
constexpr int SummaryOsChars = 24;
constexpr int SummaryCpuChars = 21;

extern int EntryCount;
extern double ResultRows[MaxResultRows][ResultColumnCount];
extern int RowCount;
extern char EntryOs[100];
extern char EntryCpu[100];
extern char EntryDate[100];
extern char DetailLines[10][100];
extern char EntrySummary[MaxSummaries + 1][200];

[[nodiscard]] int OpenLogForViewing();
[[nodiscard]] int ParseEntry(int k);

extern "C" INT_PTR CALLBACK ResultData(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
extern "C" INT_PTR CALLBACK ResultSelect(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
