// The numbers that tie the resource script to the code: menu commands and control ids.
//
// Read by windres, by our resource compiler (which knows only plain #define NAME number
// lines) and by the C++ code, so it holds nothing else.
#pragma once

// The menu "GenericMenu"; the control panel's buttons post the same commands.
#define IDM_ABOUT 1
#define IDM_DESCRIPTION 3
#define IDM_BATCH_HELP 4
#define IDM_VERSION_INFO 5
#define IDM_EXIT 9
#define IDM_LAST_RESULTS 10
#define IDM_RUN_TESTS 12
#define IDM_SELECT_RESULTS 15

// The static labels of the control panel and the entry selection, never addressed by the code.
#define IDC_LABEL 100

// The control panel "DIALOG_8".
#define IDC_LEFT_BOX 700
#define IDC_BOTTOM_BOX 702
#define IDC_TOP_BOX 703
#define IDC_SIZE_COMBO 1700
#define IDC_WRITE_THROUGH 1800
#define IDC_EXIT 934
#define IDC_RUN_TESTS 936
#define IDC_LAST 937
#define IDC_SELECT 938

// The progress panels "PROGRESS" (bar) and "PROGRESS2" (text).
#define IDC_BAR_LIST 1100
#define IDC_TEXT_LIST 1200

// The results panel "DIALOG_9" and the entry selection "DIALOG_10".
#define IDC_RESULTS_LIST 801
#define IDC_SELECT_LIST 811
