// The window's place on a POSIX desktop: an X11 window manager puts the
// frame's outer top-left corner at the point the window asks for (its
// gravity is the north-west one), and Wayland places windows itself, so
// there is nothing to move.
#include "platform/window/window_internal.h"

void PlaceFrameAtOrigin(SDL_Window*) {}
