// RunPhase: one phase of the per-size test sequence per call; phases 12 and 13 report.
#include "engine/runphase.h"

#include "app/fatalerror.h"
#include "app/runstate.h"
#include "engine/phasesteps.h"
#include "imageops/display.h"
#include "imageops/screenops.h"
#include "results/resultslog.h"
#include "results/terminaltable.h"

namespace {

int ReportSizePhase()
{
    UseSlotA = 1 - UseSlotA;
    // Untimed: the loaded image is drawn over the rotated one.
    HDC dc = GetDC(MainWindow);
    if (!ShowSlotImage(dc)) {
        ReleaseDC(MainWindow, dc);
        return FatalError();
    }
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
    if (LogIsOpen()) WriteResultsLine();
    ShowResultsRowOnTerminal();
    TraceLine("after fprint");
    return 1;
}

int EndRunPhase()
{
    PhaseTrace();
    if (LogIsOpen()) WriteEndBlock();
    ShowSelectedPanel(MainWindow);
    return 1;
}

// Phases 7 to 11 are left out with MinTime: a size is then enlarge, save, load and report.
int FullRunOnly(int (*phase)()) { return MinTime ? 1 : phase(); }

}  // namespace

int RunPhase()
{
    PaintWorkImage = 0;
    switch (Phase) {
    case PhasePrepareEnlargement: return PrepareEnlargementPhase();
    case PhaseEnlarge: return EnlargePhase();
    case PhaseMakeEnlargementBitmap: return MakeEnlargementBitmapPhase();
    case PhaseDisplayEnlargement: return DisplayEnlargementPhase();
    case PhaseSave: return SavePhase();
    case PhaseLoad: return LoadPhase();
    case PhaseDisplayLoaded: return FullRunOnly(DisplayLoadedPhase);
    case PhaseScroll: return FullRunOnly(ScrollPhase);
    case PhasePrepareRotation: return FullRunOnly(PrepareRotationPhase);
    case PhaseRotate: return FullRunOnly(RotatePhase);
    case PhaseShowRotated: return FullRunOnly(ShowRotatedPhase);
    case PhaseReportSize: return ReportSizePhase();
    case EndOfRunPhase: return EndRunPhase();
    default: return 1;
    }
}
