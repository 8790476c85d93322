// RunPhase: one phase of the per-size test sequence, and the SizeResult records it fills.
#pragma once

#include "app/sizeladder.h"

struct SizeResultRecord {
    double enlargeDisplaySecs;
    double saveSecs;
    double loadDisplaySecs;
    double scrollStepSecs;
    double scrollMBPerSec;
    double rotateSecs;
};

// One per ladder index; 0 and 1 (the built-in images) stay unused.
extern SizeResultRecord SizeResult[LadderSize];

// Phases 1 to 12 test one size; this one ends the run (the end-of-run block and the panel).
constexpr int EndOfRunPhase = 13;

// 1 when the phase is done or had nothing to do; 0 after the fatal error path ran.
int RunPhase();
