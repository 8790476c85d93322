// The IntervalTimer: one program-wide stopwatch on the high-resolution performance counter.
#pragma once

extern double LastElapsed;

namespace IntervalTimer {
void Start();
// Seconds since Start, also kept in LastElapsed; does not restart the clock.
double ElapsedSeconds();
}  // namespace IntervalTimer
