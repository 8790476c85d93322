// The enlargement with blur: the WorkImage block with its headers, the timed doubling and its
// row loop with the bar and the Escape test.
#include "imageops/enlarge.h"

#include "app/failure.h"
#include "app/runstate.h"
#include "app/sizeladder.h"
#include "imageops/blurkernel.h"
#include "imageops/bmpimage.h"
#include "imageops/fileio.h"
#include "imageops/holders.h"
#include "imageops/progress.h"
#include "imageops/screenops.h"

#include <cstdio>

namespace {

constexpr int ExitCommand = 9;

// The enlargement alone asks the program to exit as well as failing.
int EscapeExit()
{
    CloseProgressPanel();
    PostMessageA(MainWindow, WM_COMMAND, ExitCommand, 0);
    return 0;
}

}  // namespace

int AllocateWorkImage()
{
    const int i = SizeIndex;
    std::snprintf(SaveFileName, sizeof SaveFileName, "%s", LadderFile[i]);
    ImageWidth = ImageHeight = LadderDim[i];
    FileSize = (int)BmpDataBytes(LadderDim[i]);
    WorkSize = LadderBytes[i];
    OpenTextPanel("Allocating %5.0f MB Memory", FractionalMB(WorkSize));
    WorkImage.memory = CommitBlock(WorkSize);
    if (!WorkImage.memory) {
        FailCall("VirtualAlloc 3 - Cannot allocate %d MB memory", WholeMB(WorkSize));
        CloseProgressPanel();
        return 0;
    }
    WriteBmpFileHeader(WorkImage.memory, FileSize);
    WorkImage.header = WriteBmpInfoHeader(WorkImage.memory, LadderDim[i]);
    CloseProgressPanel();
    FlushReadMainWindow();
    return 1;
}

int EnlargeImage()
{
    HDC dc = GetDC(MainWindow);
    const int S = LadderDim[SizeIndex - 2];
    if (!startProgress(S, "Enlarge Image %d x %d to %d x %d, Size %6.1f MB", S, S, 2 * S, 2 * S,
                       FractionalMB(WorkSize))) {
        FailCall("startProgress failed");
        ReleaseDC(MainWindow, dc);
        return 0;
    }
    if (!DoubleWithBlur()) {
        CloseProgressPanel();
        ReleaseDC(MainWindow, dc);
        return 0;
    }
    CloseProgressPanel();
    FlushRead(dc);
    ReleaseDC(MainWindow, dc);
    return 1;
}

int DoubleWithBlur()
{
    const int S = LadderDim[SizeIndex - 2];
    const uint8_t *source = DisplaySource.memory + BmpPixelOffset;
    uint8_t *target = WorkImage.memory + BmpPixelOffset;
    SetBarStep();
    for (int r = 0; r < S - 1; ++r) {
        BlurDoubleRow(source, target, S, r);
        StepBar();
        if (StopOnEscape()) return EscapeExit();
    }
    for (int c = 0; c < S - 1; ++c) {
        BlurDoubleLastRowPixel(source, target, S, c);
        StepBar();
        if (StopOnEscape()) return EscapeExit();
    }
    BlurDoubleLastCorner(source, target, S);
    return 1;
}
