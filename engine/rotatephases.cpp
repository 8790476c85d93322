// Phases 9 to 11 of a size: rotate the loaded image into a new WorkImage, show it and hold it
// on the screen for a second.
#include "engine/phasesteps.h"

#include "app/fatalerror.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/enlarge.h"
#include "imageops/holders.h"
#include "imageops/progress.h"
#include "imageops/rotate.h"
#include "imageops/screenops.h"
#include "results/sizeresults.h"
#include "system/intervaltimer.h"

int PrepareRotationPhase()
{
    PhaseTrace();
    IntervalTimer::Start();
    const int dim = LadderDim[SizeIndex];
    SetStatusLine(" Pelorix Rotate %d x %d, Size %7.2f MB", dim, dim, FractionalMB(LoadSize));
    if (!AllocateWorkImage()) return FatalError();
    return 1;
}

int RotatePhase()
{
    PhaseTrace();
    if (!RotateImage()) return FatalError();
    return 1;
}

int ShowRotatedPhase()
{
    PhaseTrace();
    PaintWorkImage = 1;
    if (!displayBMP2()) return FatalError();
    PaintWorkImage = 0;
    FreeBlock(WorkImage.memory);
    SizeResult[SizeIndex].rotateSecs = IntervalTimer::ElapsedSeconds();
    TraceLine("after displayBMP2");
    // Outside every timing: the rotated image stays on the screen for a second.
    OpenTextPanel("Display Rotated Image 1 Second");
    FlushReadMainWindow();
    Sleep(1000);
    CloseProgressPanel();
    return 1;
}
