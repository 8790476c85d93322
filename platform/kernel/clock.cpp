// The high-resolution counter, the tick count and Sleep, all on the monotonic clock.
#include "platform/layer.h"

#include <sched.h>
#include <time.h>

#include <cerrno>

namespace {

constexpr LONGLONG kNanosPerSecond = 1000000000;

}  // namespace

LONGLONG layer::MonotonicNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<LONGLONG>(now.tv_sec) * kNanosPerSecond + now.tv_nsec;
}

BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER *lpPerformanceCount)
{
    lpPerformanceCount->QuadPart = layer::MonotonicNanos();
    return TRUE;
}

BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER *lpFrequency)
{
    lpFrequency->QuadPart = kNanosPerSecond;
    return TRUE;
}

// Milliseconds since boot (time suspended not counted), wrapping at 2^32 like the real one.
DWORD WINAPI GetTickCount(void) { return static_cast<DWORD>(layer::MonotonicNanos() / 1000000); }

void WINAPI Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0) {
        // Sleep(0) gives up the rest of the time slice.
        sched_yield();
        return;
    }
    timespec wait{static_cast<time_t>(dwMilliseconds / 1000), static_cast<long>(dwMilliseconds % 1000) * 1000000};
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}
