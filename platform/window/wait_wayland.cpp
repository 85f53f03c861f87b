// Waiting for the next Wayland event or a moment on the clock, whichever
// comes first, in one sleep on the compositor's connection, as on X11
// (wait_x11.cpp): SDL's own timed wait counts whole milliseconds and so
// needs a second, short sleep to end on time. What is read goes to the
// queues as SDL's own reading would take it; SDL's pump dispatches its own.
#include <SDL.h>
#include <SDL_syswm.h>
#include <wayland-client.h>

#include "platform/window/window_internal.h"

namespace {

SDL_Window* g_waitWindow = nullptr;
wl_display* g_waitDisplay = nullptr;

wl_display* ConnectionOf(SDL_Window* window)
{
    if (window != g_waitWindow) {
        g_waitWindow = window;
        g_waitDisplay = nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_WAYLAND) {
            g_waitDisplay = info.info.wl.display;
        }
    }
    return g_waitDisplay;
}

}  // namespace

ConnectionWait WaitOnWaylandConnection(SDL_Window* window, int64_t untilNs)
{
    wl_display* display = ConnectionOf(window);
    if (display == nullptr) return ConnectionWait::Unavailable;
    // Events read before and not yet dispatched: SDL's pump takes them.
    if (wl_display_prepare_read(display) != 0) return ConnectionWait::Ready;
    // What the game asked for goes before the sleep.
    wl_display_flush(display);
    // A signal ends the sleep too: the caller looks at the events then.
    const int ready = SleepOnConnection(wl_display_get_fd(display), untilNs);
    if (ready > 0) {
        wl_display_read_events(display);
        return ConnectionWait::Ready;
    }
    wl_display_cancel_read(display);
    return ready == 0 ? ConnectionWait::TimedOut : ConnectionWait::Ready;
}
