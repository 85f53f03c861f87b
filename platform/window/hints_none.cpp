// The window hints where the window system needs none (Windows): a window
// is resized freely, the picture keeping its shape between black margins
// as everywhere, and SDL sets the title that the taskbar shows.
#include "platform/window/window_internal.h"

void HintAspect(SDL_Window*, int, int) {}

void HintTitle(SDL_Window*, const char*) {}

bool ToggleFullscreenOutsideSdl()
{
    return false;
}
