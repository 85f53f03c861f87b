// The name the window system knows the game by, where it goes by none of
// SDL's variables (Windows: the taskbar groups by the program itself).
#include "platform/window/window_internal.h"

void NameGameForWindowSystem() {}
