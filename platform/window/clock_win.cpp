// The millisecond clock and precise sleeping on Windows: the performance
// counter, which counts from the system's start as the game's clock does,
// and Sleep with the system timer at its finest period.
#include <windows.h>

#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace {

int64_t CounterFrequency()
{
    static const int64_t frequency = [] {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return static_cast<int64_t>(value.QuadPart);
    }();
    return frequency;
}

}  // namespace

int64_t MonotonicNs()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const int64_t frequency = CounterFrequency();
    // In two parts, so that a counter at 10 MHz after months of uptime
    // still fits 63 bits.
    const int64_t seconds = now.QuadPart / frequency;
    const int64_t rest = now.QuadPart % frequency;
    return seconds * 1000000000 + rest * 1000000000 / frequency;
}

// Sleeps until the clock's millisecond dueMs begins. Windows' timer ticks
// every 15.6 ms unless asked for 1 ms, which the game asks for once, as
// timeGetTime games do; the last part of the millisecond is waited out
// by yielding.
void SleepUntilMs(uint32_t dueMs)
{
    static const bool finePeriod = timeBeginPeriod(1) == TIMERR_NOERROR;
    (void)finePeriod;
    const int64_t nowMs = MonotonicNs() / 1000000;
    const int32_t ahead = static_cast<int32_t>(dueMs - static_cast<uint32_t>(nowMs));
    if (ahead <= 0) return;
    const int64_t dueNs = (nowMs + ahead) * 1000000;
    for (;;) {
        const int64_t leftNs = dueNs - MonotonicNs();
        if (leftNs <= 0) return;
        // Sleep(n) may last up to a millisecond more than n.
        const int64_t leftMs = leftNs / 1000000;
        Sleep(leftMs >= 2 ? static_cast<DWORD>(leftMs - 1) : 0);
    }
}

// The clock's milliseconds since the system started.
uint32_t ClockMs()
{
    return static_cast<uint32_t>(MonotonicNs() / 1000000);
}

uint64_t ClockMicros()
{
    return static_cast<uint64_t>(MonotonicNs() / 1000);
}
