// The window hints in the browser: the page shapes the canvas and SDL sets
// the page's title; fullscreen is the browser's, of the whole page, whose
// layout then gives the canvas the screen.
#include "platform/window/page_web.h"
#include "platform/window/window_internal.h"

void HintAspect(SDL_Window*, int, int) {}

void HintTitle(SDL_Window*, const char*) {}

bool ToggleFullscreenOutsideSdl()
{
    tolvane_page_toggle_fullscreen();
    return true;
}
