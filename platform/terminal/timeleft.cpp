// The estimate of the time a run has left, and its clock text.
#include "platform/terminal/timeleft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace layer {

double SecondsLeft(const RunPace &pace, double secondsIntoSize)
{
    if (pace.sizesDone >= pace.sizeCount) return 0;
    if (pace.sizesDone <= 0) return -1;
    const double steady = pace.steadySeconds;
    // The growing part of the size under way: twice the last one's, or what it has taken so far.
    double growing = std::max({2 * (pace.lastSizeSeconds - steady), secondsIntoSize - steady, 0.0});
    double left = std::max(steady + growing - secondsIntoSize, 0.0);
    for (int size = pace.sizesDone + 2; size <= pace.sizeCount; ++size) {
        growing *= 2;
        left += steady + growing;
    }
    return left;
}

std::string ClockText(double seconds)
{
    // A run's estimate can grow past anything a clock shows: it stops at a thousand hours.
    const double shown = std::isnan(seconds) ? 0 : std::clamp(seconds, 0.0, 3.6e6 - 1);
    const long long whole = std::llround(std::floor(shown));
    char text[32];
    if (whole >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
    return text;
}

}  // namespace layer
