// The millisecond clock and precise sleeping, on the system's monotonic
// clock.
#include <cerrno>
#include <ctime>

#include "platform/window/window.h"
#include "platform/window/window_internal.h"

int64_t MonotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Sleeps until the clock's millisecond dueMs begins.
void SleepUntilMs(uint32_t dueMs)
{
    const int64_t nowNs = MonotonicNs();
    const int64_t nowMs = nowNs / 1000000;
    const int32_t ahead = static_cast<int32_t>(dueMs - static_cast<uint32_t>(nowMs));
    if (ahead <= 0) {
        return;
    }
    const int64_t dueNs = (nowMs + ahead) * 1000000;
    timespec due{};
    due.tv_sec = static_cast<time_t>(dueNs / 1000000000);
    due.tv_nsec = static_cast<long>(dueNs % 1000000000);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
}

// The clock's milliseconds since the system started, as the game's clock
// has always counted them. SDL_GetTicks counts from an unknown start
// instead, and WaitWindowEventUntil must know where each millisecond begins.
uint32_t ClockMs()
{
    return static_cast<uint32_t>(MonotonicNs() / 1000000);
}

uint64_t ClockMicros()
{
    return static_cast<uint64_t>(MonotonicNs() / 1000);
}
