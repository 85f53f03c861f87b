// A new window's X11 desktop scale and icons where there is no X11
// (Windows): SDL's one icon is all the window system takes.
#include "platform/window/window_internal.h"

int32_t X11DesktopScale()
{
    return 1;
}

void OfferIconsX11(SDL_Window*, SDL_Surface* const*, int32_t) {}
