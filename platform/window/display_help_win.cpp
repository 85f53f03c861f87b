// The --help text's lines on the display of Windows, which has one window
// system.
#include "platform/window/window.h"

const char* DisplayHelp()
{
    return "  SDL_VIDEODRIVER                the window system driver (windows)\n";
}
