// The results of one size: filled by the engine's phases, printed by the log writer's
// results line.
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
