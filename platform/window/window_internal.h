// The window handle behind platform/graphics.h's opaque GfxWindow, shared by
// the window layer and the SDL graphics back end. Only platform/ includes it.
#pragma once

#include <SDL.h>

struct GfxWindow {
    SDL_Window* sdlWindow;
    // How often the window system has asked for the window to be drawn
    // again (exposed, shown, resized): what was on screen is gone each time.
    int64_t exposures;
};

// Tells the window manager that the window keeps the shape width:height
// when it is resized, where SDL's window is an X11 one
// (platform/window_x11.cpp).
void HintAspect(SDL_Window* window, int width, int height);
