// The main loop: every pass first runs the tick if one is due, and
// otherwise takes one waiting event and dispatches it. While the menu bar is
// in use the loop only waits for events, so no tick runs and the time that
// passed arrives afterwards as one interval.
//
// Deliberate mends: a pass at which no tick is due and no event waits
// sleeps until the next event or the millisecond at which the tick falls
// due, instead of polling again at once, so the ticks keep their 17 ms
// schedule and the processor is free in between. And the clock is read on
// every pass, not only when the queue is empty: under a flood of input the
// ticks would otherwise stop until the flood ends.
#include "app/main_loop.h"

#include <cstdio>
#include <cstdlib>

#include "app/about_loop.h"
#include "app/dispatch.h"
#include "app/loop.h"
#include "app/menu.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

// A debugging aid: with TOLVANE_TICK_LOG set to a path, every tick writes
// a line there: the clock reading in milliseconds, the same clock in
// microseconds, and how many frames have been presented so far.
std::FILE* g_tickLog = nullptr;

void OpenTickLog()
{
    const char* path = std::getenv("TOLVANE_TICK_LOG");
    if (path != nullptr && path[0] != '\0') {
        g_tickLog = std::fopen(path, "w");
    }
}

void LogTick(uint32_t nowMs)
{
    if (g_tickLog != nullptr) {
        std::fprintf(g_tickLog, "%u %llu %lld\n", nowMs, static_cast<unsigned long long>(ClockMicros()),
                     static_cast<long long>(UiPresentedFrames()));
    }
}

void CloseTickLog()
{
    if (g_tickLog != nullptr) {
        std::fclose(g_tickLog);
        g_tickLog = nullptr;
    }
}

void Handle(const WindowEvent& event)
{
    const DispatchResult result = DispatchWindowEvent(event);
    if (result.menuChanged) {
        UiShowMenu(MenuView());
    }
    if (result.menuChanged || result.repaint) {
        // Without ticks the frame is drawn again here; otherwise the next
        // tick presents it.
        if (MenuActive()) {
            UiRedraw();
        } else {
            UiInvalidate();
        }
    }
    if (result.command == CommandAbout) {
        RunAboutBox();
    }
}

}  // namespace

int RunMainLoop()
{
    OpenTickLog();
    UiShowMenu(MenuView());
    while (!g_quitPosted) {
        WindowEvent event;
        bool got = false;
        if (MenuActive()) {
            got = NextWindowEvent(event, -1);
        } else {
            // A tick that is due runs before the next event is taken, so a
            // stream of events that never lets the queue run dry still gets
            // its ticks on time; the events are all dispatched, in order,
            // between them.
            const uint32_t nowMs = ClockMs();
            const int32_t untilTick = MsUntilTick(nowMs);
            if (untilTick == 0) {
                IdlePass(nowMs);
                LogTick(nowMs);
                continue;
            }
            got = NextWindowEvent(event, 0) ||
                  WaitWindowEventUntil(event, nowMs + static_cast<uint32_t>(untilTick));
        }
        if (got) {
            Handle(event);
        }
    }
    CloseTickLog();
    return 0;
}
