// The millisecond clock and sleeping in the browser: the page's own clock
// (performance.now, from the navigation on), and a sleep that hands the
// page back to the browser until the time comes, where the C library's
// sleep would spin.
#include <emscripten.h>

#include "platform/window/page_web.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

int64_t MonotonicNs()
{
    return static_cast<int64_t>(emscripten_get_now() * 1000000.0);
}

// Sleeps until the clock's millisecond dueMs begins; the page's events
// wait in SDL's queue meanwhile.
void SleepUntilMs(uint32_t dueMs)
{
    const int64_t nowMs = MonotonicNs() / 1000000;
    const int32_t ahead = static_cast<int32_t>(dueMs - static_cast<uint32_t>(nowMs));
    if (ahead <= 0) return;
    PageSleep(static_cast<double>(nowMs + ahead), false);
}

uint32_t ClockMs()
{
    return static_cast<uint32_t>(MonotonicNs() / 1000000);
}

uint64_t ClockMicros()
{
    return static_cast<uint64_t>(MonotonicNs() / 1000);
}
