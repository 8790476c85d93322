// The rotation by 90 degrees into the WorkImage, and the display of the rotated image.
#include "imageops/rotate.h"

#include "app/failure.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "imageops/display.h"
#include "imageops/holders.h"
#include "imageops/progress.h"
#include "imageops/screenops.h"
#include "system/memmonitor.h"

int RotateImage()
{
    HDC dc = GetDC(MainWindow);
    const int N = LadderDim[SizeIndex];
    if (!startProgress(N, "Rotate Image %d x %d, Size %5.0f MB", N, N, FractionalMB(LoadSize))) {
        FailCall("startProgress failed");
        ReleaseDC(MainWindow, dc);
        return 0;
    }
    SetBarStep();
    const uint8_t *source = DisplaySource.memory + BmpPixelOffset;
    uint8_t *target = WorkImage.memory + BmpPixelOffset;
    for (int r = 0; r < N; ++r) {
        RotateRow(source, target, N, r);
        StepBar();
        if (StopOnEscape()) {
            CloseProgressPanel();
            ReleaseDC(MainWindow, dc);
            return 0;
        }
    }
    CloseProgressPanel();
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
    return 1;
}

namespace {

// Draws the rotated image at the client origin in whichever form the bitmap allows.
int DrawRotated(HDC dc)
{
    WorkImage.fast = 1;
    WorkImage.bitmap = CreateDIBitmap(dc, WorkImage.header, CBM_INIT, WorkImage.memory + BmpPixelOffset,
                                      (const BITMAPINFO *)WorkImage.header, DIB_RGB_COLORS);
    if (WorkImage.bitmap) {
        ++FastCount;
        WorkImage.dc = CreateCompatibleDC(dc);
        if (!WorkImage.dc) return FailCall("CreateCompatibleDC 4 Failed");
        SelectObject(WorkImage.dc, WorkImage.bitmap);
        if (!BitBlt(dc, 0, 0, ShownWidth, ShownHeight, WorkImage.dc, 0, 0, SRCCOPY)) return FailCall("BitBlt R Failed");
        return 1;
    }
    WorkImage.fast = 0;
    WorkImage.dibHeader = WorkImage.header;
    SetShownRows(WorkImage.header);
    if (IsGdiError(StretchDIBits(dc, 0, 0, ShownWidth, ShownHeight, 0, 0, ShownWidth, ShownHeight,
                                 WorkImage.memory + BmpPixelOffset, (const BITMAPINFO *)WorkImage.header,
                                 DIB_RGB_COLORS, SRCCOPY)))
        return FailCall("StretchDIBits R Failed");
    RestoreAllRows(WorkImage.header);
    return 1;
}

}  // namespace

int displayBMP2()
{
    HDC dc = GetDC(MainWindow);
    OpenTextPanel("Create BitMap & Display Image %5.0f MB", FractionalMB(LoadSize));
    if (!DrawRotated(dc)) {
        ReleaseDC(MainWindow, dc);
        CloseProgressPanel();
        return 0;
    }
    FlushRead(dc);
    MemoryMonitor::Sample();
    ReleaseWorkImageBitmap();
    CloseProgressPanel();
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
    return 1;
}
