// Where the window system's connection is no file to sleep on (Windows):
// the wait for the next tick is SDL's own.
#include "platform/window/window_internal.h"

ConnectionWait WaitOnConnection(SDL_Window*, int64_t)
{
    return ConnectionWait::Unavailable;
}

int WaitSdlEvent(SDL_Event& sdl)
{
    return SDL_WaitEvent(&sdl);
}
