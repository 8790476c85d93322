// The helpers the phases of RunPhase share.
#include "engine/phasesteps.h"

#include "app/fatalerror.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "imageops/progress.h"
#include "results/resultslog.h"

#include <cstdarg>
#include <cstdio>

void TraceLine(const char *note)
{
    if (DebugTrace && LogIsOpen()) WriteTraceLine(note, Phase, LadderBytesOrZero(SizeIndex));
}

void PhaseTrace() { TraceLine(""); }

void SetStatusLine(const char *format, ...)
{
    char text[200];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    SetWindowTextA(MainWindow, text);
}

HBITMAP MakeDeviceBitmap(HDC dc, BITMAPINFOHEADER *header)
{
    const BYTE *pixels = reinterpret_cast<const BYTE *>(header) + sizeof(BITMAPINFOHEADER);
    return CreateDIBitmap(dc, header, CBM_INIT, pixels, (const BITMAPINFO *)header, DIB_RGB_COLORS);
}

int FailOperation(HDC dc)
{
    CloseProgressPanel();
    if (dc) ReleaseDC(MainWindow, dc);
    return FatalError();
}
