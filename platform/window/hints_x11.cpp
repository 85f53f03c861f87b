// The window hints SDL2 has no call for, or one that does not hold: the
// aspect ratio, and the title in UTF-8 once the window stands, set on the
// X11 window SDL hands out. Apart from the rest of the window layer, as
// X11's headers define names (None, Status) that the game's use too.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstring>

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

void HintTitle(SDL_Window* window, const char* title)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // SDL changes the Latin-1 name of a window that stands, but window
    // managers and tools show the UTF-8 one, which keeps the first title.
    Display* display = info.info.x11.display;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, info.info.x11.window, name, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    XFlush(display);
}

bool ToggleFullscreenOutsideSdl()
{
    return false;
}
