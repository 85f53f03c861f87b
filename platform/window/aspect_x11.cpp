// The one window hint SDL2 has no call for: the aspect ratio, set on the
// X11 window SDL hands out. Apart from the rest of the window layer, as
// X11's headers define names (None, Status) that the game's use too.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include "platform/window/window_internal.h"

void HintAspect(SDL_Window* window, int width, int height)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    long supplied = 0;
    // SDL's own hints (the minimum size) stay; the aspect joins them.
    if (XGetWMNormalHints(info.info.x11.display, info.info.x11.window, hints, &supplied) == 0) {
        hints->flags = 0;
    }
    hints->flags |= PAspect;
    hints->min_aspect.x = hints->max_aspect.x = width;
    hints->min_aspect.y = hints->max_aspect.y = height;
    XSetWMNormalHints(info.info.x11.display, info.info.x11.window, hints);
    XFree(hints);
}
