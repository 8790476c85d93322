// The displays of the enlarged and of the loaded image, in the fast form (BitBlt from the
// memory DC) or the slow one (StretchDIBits from the block, shown rows only).
#include "imageops/display.h"

#include "app/failure.h"
#include "app/runstate.h"
#include "imageops/bmpimage.h"
#include "imageops/holders.h"
#include "imageops/screenops.h"

namespace {

// The image clipped to the client area, as last read.
void ClipShownToClient()
{
    GetClientRect(MainWindow, &ClientRect);
    ShownWidth = ImageWidth < ClientRect.right ? ImageWidth : ClientRect.right;
    ShownHeight = ImageHeight < ClientRect.bottom ? ImageHeight : ClientRect.bottom;
}

}  // namespace

void SetShownRows(BITMAPINFOHEADER *header) { SetHeaderRows(header, ShownHeight, 3 * ImageWidth * ShownHeight); }

void RestoreAllRows(BITMAPINFOHEADER *header) { SetHeaderRows(header, ImageHeight, FileSize - BmpPixelOffset); }

int ShowWorkImage(HDC dc)
{
    ClipShownToClient();
    if (WorkImage.fast) {
        if (!BitBlt(dc, 0, 0, ShownWidth, ShownHeight, WorkImage.dc, 0, 0, SRCCOPY)) return FailCall("BitBlt W Failed");
    } else {
        SetShownRows(WorkImage.header);
        if (IsGdiError(StretchDIBits(dc, 0, 0, ShownWidth, ShownHeight, 0, 0, ShownWidth, ShownHeight,
                                     WorkImage.memory + BmpPixelOffset, (const BITMAPINFO *)WorkImage.dibHeader,
                                     DIB_RGB_COLORS, SRCCOPY)))
            return FailCall("StretchDIBits W Failed");
        RestoreAllRows(WorkImage.header);
    }
    FlushRead(dc);
    return 1;
}

int ShowSlotImage(HDC dc)
{
    ClipShownToClient();
    // One offset from the width alone centres a wide image; it serves both axes.
    ShownOffsetX = ShownOffsetY = ImageWidth > ClientRect.right ? (ImageWidth - ClientRect.right) / 2 : 0;
    if (DisplaySource.fast) {
        if (!BitBlt(dc, 0, 0, ShownWidth, ShownHeight, DisplaySource.dc, ShownOffsetX, ShownOffsetY, SRCCOPY))
            return FailCall("BitBlt 1 Failed");
        return 1;
    }
    SetShownRows(DisplaySource.header);
    DisplaySource.dibPixels = DisplaySource.memory + BmpPixelOffset + 3 * ImageWidth * ShownOffsetY;
    if (IsGdiError(StretchDIBits(dc, 0, 0, ShownWidth, ShownHeight, ShownOffsetX, 0, ShownWidth, ShownHeight,
                                 DisplaySource.dibPixels, (const BITMAPINFO *)DisplaySource.dibHeader, DIB_RGB_COLORS,
                                 SRCCOPY)))
        return FailCall("StretchDIBits 1 Failed");
    return 1;
}
