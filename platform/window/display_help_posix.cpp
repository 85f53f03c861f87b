// The --help text's lines on the display of a POSIX desktop: X11 or Wayland.
#include "platform/window/window.h"

const char* DisplayHelp()
{
    return "  DISPLAY, WAYLAND_DISPLAY       the display to open the window on\n"
           "  SDL_VIDEODRIVER                the window system driver (x11, wayland)\n";
}
