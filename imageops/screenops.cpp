// The flush read and the Escape test that every image operation shares.
#include "imageops/screenops.h"

#include "app/failure.h"
#include "app/runstate.h"

void FlushRead(HDC dc) { GetPixel(dc, 2, 1); }

void FlushReadMainWindow()
{
    HDC dc = GetDC(MainWindow);
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
}

int ReadEscapeState() { return (int)(SHORT)GetAsyncKeyState(VK_ESCAPE); }

void TakeEscapeBaseline()
{
    ReadEscapeState();
    EscapeBaseline = ReadEscapeState();
}

bool EscapeChanged() { return ReadEscapeState() != EscapeBaseline; }

bool StopOnEscape()
{
    if (!EscapeChanged()) return false;
    SetErrorText("Escape Pressed");
    return true;
}
