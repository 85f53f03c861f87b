// The window's aspect hint where the window system has none to give (on
// Windows a window is resized freely; the picture keeps its shape between
// black margins, as everywhere).
#include "platform/window/window_internal.h"

void HintAspect(SDL_Window*, int, int) {}
