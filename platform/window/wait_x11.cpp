// Waiting for the next X event or a moment on the clock, whichever comes
// first, in one sleep on the X server's connection: SDL's own timed wait
// counts whole milliseconds and so needs a second, short sleep to end on
// time. Apart from the rest of the window layer, as X11's headers define
// names (None, Status) that the game's use too.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <ctime>

#include "platform/window/window_internal.h"

namespace {

SDL_Window* g_waitWindow = nullptr;
int g_waitFd = -1;

int ConnectionOf(SDL_Window* window)
{
    if (window != g_waitWindow) {
        g_waitWindow = window;
        g_waitFd = -1;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
            info.subsystem == SDL_SYSWM_X11) {
            g_waitFd = ConnectionNumber(info.info.x11.display);
        }
    }
    return g_waitFd;
}

}  // namespace

bool WaitOnConnection(SDL_Window* window, int64_t untilNs)
{
    const int fd = ConnectionOf(window);
    if (fd < 0) return false;
    const int64_t leftNs = untilNs - MonotonicNs();
    if (leftNs <= 0) return true;
    pollfd connection{fd, POLLIN, 0};
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(leftNs / 1000000000);
    timeout.tv_nsec = static_cast<long>(leftNs % 1000000000);
    // Woken by an event, by the time, or by a signal: the caller looks
    // at the events again in every case.
    ppoll(&connection, 1, &timeout, nullptr);
    return true;
}
