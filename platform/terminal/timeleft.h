// The time a run has left, estimated from the sizes done so far: each size takes the seconds
// that do not grow with it (the scroll test's and the pause's) plus a part that doubles from one
// size to the next, as the image's bytes do.
#pragma once

#include <string>

namespace layer {

struct RunPace {
    int sizeCount = 0;
    int sizesDone = 0;
    double steadySeconds = 0;    // of every size, whatever its bytes
    double lastSizeSeconds = 0;  // the whole time of the last size done
};

// Seconds left with secondsIntoSize spent on the size under way; negative while no size is done
// (nothing to go on yet). A size that already runs longer than its estimate raises the
// estimate of the ones after it.
double SecondsLeft(const RunPace &pace, double secondsIntoSize);

// "0:07", "12:34", "1:02:03": minutes and seconds, hours once there are any.
std::string ClockText(double seconds);

}  // namespace layer
