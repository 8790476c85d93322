// The dialog procedure of the four help dialogs: only OK (or Enter) closes them.
#include "app/mainwindow.h"

INT_PTR CALLBACK AboutDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG) return 1;
    // Escape and the close box send IDCANCEL, which is left unanswered on purpose.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        EndDialog(dialog, 1);
        return 1;
    }
    return 0;
}
