// Phases 6 to 8 of a size: load the size's file back into its slot with a bitmap, show it and
// run the scroll test on it.
#include "engine/phasesteps.h"

#include "app/failure.h"
#include "app/fatalerror.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "imageops/display.h"
#include "imageops/scroll.h"
#include "imageops/fileio.h"
#include "imageops/holders.h"
#include "imageops/progress.h"
#include "imageops/screenops.h"
#include "results/sizeresults.h"
#include "system/intervaltimer.h"

namespace {

// The loaded block becomes the DisplaySource, drawn fast when a bitmap and DC were made.
int MakeLoadedBitmap(ImageSlot &slot, HDC dc)
{
    slot.header = reinterpret_cast<BITMAPINFOHEADER *>(slot.memory + BmpInfoHeaderOffset);
    DisplaySource.header = slot.header;
    OpenTextPanel("Create BitMap %5.0f MB", FractionalMB(LoadSize));
    slot.bitmap = MakeDeviceBitmap(dc, slot.header);
    if (slot.bitmap) {
        DisplaySource.fast = 1;
        ++FastCount;
        slot.dc = CreateCompatibleDC(dc);
        if (!slot.dc) {
            FailCall(UseSlotA ? "CreateCompatibleDC 1 Failed" : "CreateCompatibleDC 2 Failed");
            return FailOperation(dc);
        }
        SelectObject(slot.dc, slot.bitmap);
        DisplaySource.dc = slot.dc;
        DisplaySource.valid = 1;
    } else {
        // Drawn from memory; repaints leave it out, since the DisplaySource stays invalid.
        DisplaySource.fast = 0;
        DisplaySource.dibPixels = slot.memory + BmpPixelOffset;
        DisplaySource.dibHeader = slot.header;
    }
    return 1;
}

}  // namespace

int LoadPhase()
{
    PhaseTrace();
    IntervalTimer::Start();
    const int i = SizeIndex;
    SetStatusLine(" Pelorix Loading %s, Size %6.1f MB", SaveFileName, FractionalMB(LadderBytes[i]));
    LoadSize = LadderBytes[i];
    HDC dc = GetDC(MainWindow);
    // No later size needs image i - 1; giving it back first lowers the peak.
    if (i == TopSizeIndex - 1) ReleaseSlot(OtherSlot());
    ImageSlot &slot = SeriesSlot();
    slot.memory = CommitBlock(LoadSize);
    if (!slot.memory) {
        FailCall(UseSlotA ? "VirtualAlloc 4 - Cannot allocate %d MB memory"
                          : "VirtualAlloc 5 - Cannot allocate %d MB memory",
                 WholeMB(LoadSize));
        ReleaseDC(MainWindow, dc);
        return FatalError();
    }
    DisplaySource.memory = slot.memory;
    if (!LoadImageFile(slot.memory, SaveFileName)) {
        ReleaseDC(MainWindow, dc);
        return FatalError();
    }
    if (!MakeLoadedBitmap(slot, dc)) return 0;
    CloseProgressPanel();
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
    if (MinTime) SizeResult[i].loadDisplaySecs = IntervalTimer::ElapsedSeconds();
    return 1;
}

int DisplayLoadedPhase()
{
    PhaseTrace();
    HDC dc = GetDC(MainWindow);
    OpenTextPanel("Display Image %5.0f MB", FractionalMB(LoadSize));
    if (!ShowSlotImage(dc)) return FailOperation(dc);
    CloseProgressPanel();
    FlushRead(dc);
    SizeResult[SizeIndex].loadDisplaySecs = IntervalTimer::ElapsedSeconds();
    ReleaseDC(MainWindow, dc);
    return 1;
}

int ScrollPhase()
{
    PhaseTrace();
    SetStatusLine(" Pelorix Scrolling %6.1f MB Image", FractionalMB(LoadSize));
    if (!ScrollTest()) return FatalError();
    SizeResultRecord &result = SizeResult[SizeIndex];
    result.scrollStepSecs = LastElapsed / ScrollSteps;
    // Decimal millions of bytes of screen area redrawn per second, factors in this order.
    result.scrollMBPerSec = (ScreenBits * 0.125) * ShownWidth * 0.001 * ShownHeight * 0.001 / result.scrollStepSecs;
    return 1;
}
