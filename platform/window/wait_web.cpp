// Waiting for the next page event or a moment on the clock in the browser:
// the page sleeps (no timer but the one for the moment, no polling) and
// wakes once an event of the canvas or the page has reached SDL's queue.
#include <SDL.h>

#include "platform/window/page_web.h"
#include "platform/window/window_internal.h"

ConnectionWait WaitOnConnection(SDL_Window*, int64_t untilNs)
{
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return ConnectionWait::Ready;
    const int64_t leftNs = untilNs - MonotonicNs();
    if (leftNs <= 0) return ConnectionWait::TimedOut;
    return PageSleep(static_cast<double>(untilNs) / 1000000.0, true) ? ConnectionWait::Ready
                                                                      : ConnectionWait::TimedOut;
}

int WaitSdlEvent(SDL_Event& sdl)
{
    for (;;) {
        if (SDL_PollEvent(&sdl) != 0) return 1;
        PageSleep(-1.0, true);
    }
}
