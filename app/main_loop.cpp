// The main loop: every pass takes one waiting event and dispatches it; a
// pass that finds none is an idle pass of the fixed-step clock. While the
// menu bar is in use the loop only waits for events, so no tick runs and
// the time that passed arrives afterwards as one interval.
//
// Deliberate mend: an idle pass at which no tick is due waits for the next
// event or for the millisecond at which the tick falls due, instead of
// polling again at once. The ticks keep their 17 ms schedule and the
// processor is free in between.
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
        bool got = NextWindowEvent(event, 0);
        if (!got && MenuActive()) {
            got = NextWindowEvent(event, -1);
        } else if (!got) {
            const uint32_t nowMs = ClockMs();
            if (IdlePass(nowMs)) {
                LogTick(nowMs);
                continue;
            }
            got = WaitWindowEventUntil(event, nowMs + static_cast<uint32_t>(MsUntilTick(nowMs)));
        }
        if (got) {
            Handle(event);
        }
    }
    CloseTickLog();
    return 0;
}
