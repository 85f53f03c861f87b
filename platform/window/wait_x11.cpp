// Waiting for the next X event or a moment on the clock, whichever comes
// first, in one sleep on the X server's connection: SDL's own timed wait
// counts whole milliseconds and so needs a second, short sleep to end on
// time. Apart from the rest of the window layer, as X11's headers define
// names (None, Status) that the game's use too.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/window/window_internal.h"

namespace {

SDL_Window* g_waitWindow = nullptr;
Display* g_waitDisplay = nullptr;

Display* ConnectionOf(SDL_Window* window)
{
    if (window != g_waitWindow) {
        g_waitWindow = window;
        g_waitDisplay = nullptr;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_X11) {
            g_waitDisplay = info.info.x11.display;
        }
    }
    return g_waitDisplay;
}

}  // namespace

ConnectionWait WaitOnConnection(SDL_Window* window, int64_t untilNs)
{
    Display* display = ConnectionOf(window);
    if (display == nullptr) return WaitOnWaylandConnection(window, untilNs);
    // Events that an earlier call read along with a reply are in Xlib's
    // queue, not on the connection: counting them reads nothing.
    if (XEventsQueued(display, QueuedAlready) > 0) return ConnectionWait::Ready;
    // A signal ends the sleep too: the caller looks at the events then.
    return SleepOnConnection(ConnectionNumber(display), untilNs) == 0 ? ConnectionWait::TimedOut
                                                                      : ConnectionWait::Ready;
}

int WaitSdlEvent(SDL_Event& sdl)
{
    return SDL_WaitEvent(&sdl);
}
