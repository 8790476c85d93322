// The clock-rate measurement against the interval timer, with its clock readers passed in
// so that the rule can be checked with counters of our own.
#pragma once

#include <cstdint>

struct ClockReaders {
    void (*startTimer)();
    double (*elapsedSeconds)();
    uint32_t (*readTimestamp)();  // the low 32 bits of the time-stamp counter
};

// MHz of one pass: the counter difference (modulo 2^32) per second, rounded half up.
uint32_t PassMhz(uint32_t startTicks, uint32_t endTicks, double seconds);
// The highest MHz of ten passes of at least 0.01 second each. A pass whose first timer reading
// is already past 0.01 second, or that lasted more than 0.02 second (the scheduler interrupted
// it), is not counted; 0 when no pass counts.
uint32_t BestOfTenMhz(const ClockReaders &readers);
