// The window room's door for the SDL back ends of other rooms: the SDL
// window behind a handle of window.h.
#pragma once

#include "platform/window/window.h"

struct SDL_Window;

// The SDL window behind the handle, for the graphics back end's renderer;
// null once it is closed.
SDL_Window* GfxWindowSdl(GfxWindow* window);
