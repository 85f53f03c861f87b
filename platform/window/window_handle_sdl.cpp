// What the graphics back end reads of a window handle: its SDL window and
// how often it was exposed. Apart from the window itself, so that the
// offscreen back end links without it.
#include "platform/window/window_sdl.h"
#include "platform/window/window_internal.h"

SDL_Window* GfxWindowSdl(GfxWindow* window)
{
    return window != nullptr ? window->sdlWindow : nullptr;
}

int64_t GfxWindowExposures(const GfxWindow* window)
{
    return window != nullptr ? window->exposures : 0;
}
