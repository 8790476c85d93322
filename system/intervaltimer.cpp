// The program-wide stopwatch on the performance counter.
#include "system/intervaltimer.h"

#include "platform/winapi.h"

double LastElapsed;

namespace {
LONGLONG StartCount;
}

namespace IntervalTimer {

void Start()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    StartCount = now.QuadPart;
}

double ElapsedSeconds()
{
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    // The difference stays an exact integer; only the quotient is rounded.
    LONGLONG ticks = now.QuadPart - StartCount;
    LastElapsed = (double)((long double)ticks / (long double)frequency.QuadPart);
    return LastElapsed;
}

}  // namespace IntervalTimer
