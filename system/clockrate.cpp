// The clock-rate measurement: ten timed passes over the time-stamp counter, best one wins.
#include "system/clockrate.h"

namespace {
constexpr int Passes = 10;
constexpr double PassSeconds = 0.01;
constexpr double InterruptedSeconds = 2 * PassSeconds;
}  // namespace

uint32_t PassMhz(uint32_t startTicks, uint32_t endTicks, double seconds)
{
    uint32_t ticks = endTicks - startTicks;  // unsigned: a wrap of the low half still counts right
    return (uint32_t)(ticks * 0.000001 / seconds + 0.5);
}

uint32_t BestOfTenMhz(const ClockReaders &readers)
{
    uint32_t best = 0;
    for (int pass = 0; pass < Passes; ++pass) {
        readers.startTimer();
        uint32_t startTicks = readers.readTimestamp();
        double seconds = readers.elapsedSeconds();
        // Already past the window at the first reading: no end reading of this pass exists,
        // and the difference to any other reading is meaningless.
        if (seconds >= PassSeconds) continue;
        uint32_t endTicks = startTicks;
        while (seconds < PassSeconds) {
            // A short pause between two readings of the timer.
            for (volatile int delay = 1000; delay > 0;)
                delay = delay - 1;
            endTicks = readers.readTimestamp();
            seconds = readers.elapsedSeconds();
        }
        // One step of the loop takes microseconds; a pass that ran on this long was stopped by
        // the scheduler, and its two readings may belong to different moments or processors.
        if (seconds > InterruptedSeconds) continue;
        uint32_t mhz = PassMhz(startTicks, endTicks, seconds);
        if (mhz > best) best = mhz;
    }
    return best;
}
