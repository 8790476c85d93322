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
    case 1: return PrepareEnlargementPhase();
    case 2: return EnlargePhase();
    case 3: return MakeEnlargementBitmapPhase();
    case 4: return DisplayEnlargementPhase();
    case 5: return SavePhase();
    case 6: return LoadPhase();
    case 7: return FullRunOnly(DisplayLoadedPhase);
    case 8: return FullRunOnly(ScrollPhase);
    case 9: return FullRunOnly(PrepareRotationPhase);
    case 10: return FullRunOnly(RotatePhase);
    case 11: return FullRunOnly(ShowRotatedPhase);
    case 12: return ReportSizePhase();
    case EndOfRunPhase: return EndRunPhase();
    default: return 1;
    }
}
