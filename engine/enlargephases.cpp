// Phases 1 to 5 of a size: enlarge image i - 2 into the WorkImage, make its bitmap, show it
// and save it to the size's file.
#include "engine/phasesteps.h"

#include "app/failure.h"
#include "app/fatalerror.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "imageops/display.h"
#include "imageops/enlarge.h"
#include "imageops/fileio.h"
#include "imageops/holders.h"
#include "imageops/progress.h"
#include "imageops/screenops.h"
#include "results/sizeresults.h"
#include "system/intervaltimer.h"

int PrepareEnlargementPhase()
{
    FastCount = 0;
    PhaseTrace();
    // The enlargement reads its source through the DisplaySource.
    const ImageSlot &source = SeriesSlot();
    DisplaySource.memory = source.memory;
    DisplaySource.dc = source.dc;
    DisplaySource.header = source.header;
    DisplaySource.valid = 1;
    IntervalTimer::Start();
    const int from = LadderDim[SizeIndex - 2];
    SetStatusLine(" Pelorix Enlarge %d x %d to %d x %d, Size %7.2f MB", from, from, 2 * from, 2 * from,
                  FractionalMB(LadderBytes[SizeIndex]));
    if (!AllocateWorkImage()) return FatalError();
    return 1;
}

int EnlargePhase()
{
    PhaseTrace();
    if (!EnlargeImage()) return FatalError();
    ReleaseSlot(SeriesSlot());
    return 1;
}

int MakeEnlargementBitmapPhase()
{
    PhaseTrace();
    OpenTextPanel("Create BitMap %5.0f MB", FractionalMB(WorkSize));
    HDC dc = GetDC(MainWindow);
    WorkImage.header = reinterpret_cast<BITMAPINFOHEADER *>(WorkImage.memory + BmpInfoHeaderOffset);
    WorkImage.bitmap = MakeDeviceBitmap(dc, WorkImage.header);
    if (WorkImage.bitmap) {
        WorkImage.fast = 1;
        ++FastCount;
        WorkImage.dc = CreateCompatibleDC(dc);
        if (!WorkImage.dc) {
            FailCall("CreateCompatibleDC 3 Failed");
            return FailOperation(dc);
        }
        SelectObject(WorkImage.dc, WorkImage.bitmap);
    } else {
        // No message: the image is drawn from memory instead.
        WorkImage.fast = 0;
        WorkImage.dibHeader = WorkImage.header;
    }
    CloseProgressPanel();
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
    return 1;
}

int DisplayEnlargementPhase()
{
    PhaseTrace();
    HDC dc = GetDC(MainWindow);
    OpenTextPanel("Display Image %5.0f MB", FractionalMB(WorkSize));
    PaintWorkImage = 1;
    if (!ShowWorkImage(dc)) return FailOperation(dc);
    CloseProgressPanel();
    FlushRead(dc);
    SizeResult[SizeIndex].enlargeDisplaySecs = IntervalTimer::ElapsedSeconds();
    ReleaseDC(MainWindow, dc);
    return 1;
}

int SavePhase()
{
    PhaseTrace();
    IntervalTimer::Start();
    SetStatusLine(" Pelorix Saving %s, Size %6.1f MB", SaveFileName, FractionalMB(WorkSize));
    if (!SaveImageFile()) return FatalError();
    PaintWorkImage = 0;
    ReleaseWorkImage();
    FlushReadMainWindow();
    SizeResult[SizeIndex].saveSecs = IntervalTimer::ElapsedSeconds();
    return 1;
}
