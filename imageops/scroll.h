// The timed scroll test: a calibration pass, then whole passes of copies out and back over the
// DisplaySource image until RunSeconds have passed.
#pragma once

#include "platform/winapi.h"

// Leaves ScrollSteps and LastElapsed for the results; 0 with ErrorText set on a failure.
[[nodiscard]] int ScrollTest();
// The shown part moves right one pixel at a time, from x = 2 to count + 1, and back, one
// pixel below the top edge.
[[nodiscard]] int HorizontalScrollPass(int count, HDC dc);
// The window onto the image moves through the picture in steps of step rows and back.
[[nodiscard]] int VerticalScrollPass(int count, int step, HDC dc);

// The pass size chosen from a calibration pass of 10 + 10 copies that took t seconds.
int ScrollCountFromCalibration(int runSeconds, double t, int range);
