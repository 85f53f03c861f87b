// The name the window system knows the game by, given to SDL through the
// environment, where its X11 and Wayland drivers look for it.
#include <cstdlib>

#include "platform/window/window_internal.h"

void NameGameForWindowSystem()
{
    // The desktop entry's name, so that docks and task bars find the
    // game's entry and icon for its window. A name the user set stays.
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", GameAppId, 0);
    setenv("SDL_VIDEO_X11_WMCLASS", GameAppId, 0);
}
