// Lines added to the panels' list boxes.
#include "system/listtext.h"

void AddLine(HWND dialog, int list, const char *text)
{
    SendDlgItemMessageA(dialog, list, LB_ADDSTRING, 0, (LPARAM)text);
}
