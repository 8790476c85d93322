// The timed scroll test: a calibration pass chooses the pass size, then whole passes of copies
// out and back run until RunSeconds have passed.
#include "imageops/scroll.h"

#include "app/failure.h"
#include "app/runstate.h"
#include "imageops/bmpimage.h"
#include "imageops/display.h"
#include "imageops/holders.h"
#include "imageops/screenops.h"
#include "system/intervaltimer.h"

namespace {

constexpr int CalibrationCount = 10;

// One copy of the shown part to (x, y) of the window: the fast form from sourceRow rows down
// the memory DC, the slow form from dibPixels as it stands.
bool CopyShown(HDC dc, int x, int y, int sourceRow)
{
    if (DisplaySource.fast) return BitBlt(dc, x, y, ShownWidth, ShownHeight, DisplaySource.dc, 0, sourceRow, SRCCOPY);
    return !IsGdiError(StretchDIBits(dc, x, y, ShownWidth, ShownHeight, 0, 0, ShownWidth, ShownHeight,
                                     DisplaySource.dibPixels, (const BITMAPINFO *)DisplaySource.dibHeader,
                                     DIB_RGB_COLORS, SRCCOPY));
}

// Rows of the block count from the bottom of the picture, so here the slow form moves up
// the picture where the fast one moves down.
bool CopyShownRows(HDC dc, int sourceRow)
{
    if (!DisplaySource.fast)
        DisplaySource.dibPixels = DisplaySource.memory + BmpPixelOffset + 3 * ImageWidth * sourceRow;
    return CopyShown(dc, 0, 1, sourceRow);
}

int MaxOne(int value) { return value < 1 ? 1 : value; }

int RunScrollTest(HDC dc)
{
    Rectangle(dc, ClientRect.left, ClientRect.top, ClientRect.right, ClientRect.bottom);
    IntervalTimer::Start();
    ScrollSteps = 0;
    const bool horizontal = ImageHeight - 1 < ClientRect.bottom;
    int count = 0;
    int step = 1;
    if (horizontal) {
        const int range = ClientRect.right - ShownWidth - 3;
        if (!HorizontalScrollPass(CalibrationCount, dc)) return 0;
        count = ScrollCountFromCalibration(RunSeconds, IntervalTimer::ElapsedSeconds(), range);
    } else {
        const int range = ImageHeight - ClientRect.bottom;
        if (range <= CalibrationCount) {
            count = range;
        } else {
            step = MaxOne(range / CalibrationCount);
            ScrollSteps = 2 * CalibrationCount;
            if (!VerticalScrollPass(CalibrationCount, step, dc)) return 0;
            const double t = IntervalTimer::ElapsedSeconds();
            if (t >= RunSeconds) {
                FlushRead(dc);
                return 1;
            }
            count = ScrollCountFromCalibration(RunSeconds, t, range);
            step = MaxOne(range / count);
        }
    }
    IntervalTimer::Start();
    ScrollSteps = 0;
    double t = 0;
    do {
        if (!(horizontal ? HorizontalScrollPass(count, dc) : VerticalScrollPass(count, step, dc))) return 0;
        ScrollSteps += 2 * count;
        FlushRead(dc);
        t = IntervalTimer::ElapsedSeconds();
    } while (t < RunSeconds);
    FlushRead(dc);
    return 1;
}

}  // namespace

int ScrollCountFromCalibration(int runSeconds, double t, int range)
{
    const double perPass = runSeconds * 0.5 / (t / CalibrationCount);
    // Compared before the cast, so a calibration too fast to measure cannot overflow the count.
    int count = perPass > range ? range : (int)perPass;
    if (count < CalibrationCount) count = CalibrationCount;
    return count;
}

int ScrollTest()
{
    HDC dc = GetDC(MainWindow);
    int result = RunScrollTest(dc);
    ReleaseDC(MainWindow, dc);
    return result;
}

// In a failed copy's message, "Pass %d" tells how many copies the passes before this one made.
int HorizontalScrollPass(int count, HDC dc)
{
    if (!DisplaySource.fast) SetShownRows(DisplaySource.dibHeader);
    for (int x = 2; x <= count + 1; ++x)
        if (!CopyShown(dc, x, 1, 0))
            return FailCall(DisplaySource.fast ? "BitBlt 3 Failed Pass %d" : "StretchDIBits 2 Failed Pass %d",
                            ScrollSteps);
    if (StopOnEscape()) return 0;
    for (int x = count + 1; x >= 2; --x)
        if (!CopyShown(dc, x, 1, 0))
            return FailCall(DisplaySource.fast ? "BitBlt 4 Failed Pass %d" : "StretchDIBits 3 Failed Pass %d",
                            ScrollSteps);
    if (StopOnEscape()) return 0;
    FlushRead(dc);
    return 1;
}

int VerticalScrollPass(int count, int step, HDC dc)
{
    if (!DisplaySource.fast) SetShownRows(DisplaySource.dibHeader);
    for (int k = 0; k < count; ++k)
        if (!CopyShownRows(dc, k * step))
            return FailCall(DisplaySource.fast ? "BitBlt 5 Failed Pass %d" : "StretchDIBits 4 Failed Pass %d",
                            ScrollSteps);
    if (StopOnEscape()) return 0;
    for (int k = count - 1; k >= 0; --k)
        if (!CopyShownRows(dc, k * step))
            return FailCall(DisplaySource.fast ? "BitBlt 6 Failed Pass %d" : "StretchDIBits 5 Failed Pass %d",
                            ScrollSteps);
    if (StopOnEscape()) return 0;
    FlushRead(dc);
    return 1;
}
