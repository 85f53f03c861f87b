// The window handle behind platform/graphics.h's opaque GfxWindow, shared by
// the window layer and the SDL graphics back end. Only platform/ includes it.
#pragma once

#include <SDL.h>

struct GfxWindow {
    SDL_Window* sdlWindow;
};
