// The video driver on a POSIX desktop, why it did not start, told from the
// variables that choose where the window goes, and the display's scale.
#include <cstdlib>
#include <cstring>

#include "platform/window/display_error.h"
#include "platform/window/window_internal.h"

void ChooseVideoDriver()
{
    // Without a Wayland display only X11 is tried, so that no other
    // window system's library reports on stderr before the game does. An
    // empty SDL_VIDEODRIVER counts as unset.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if ((waylandDisplay == nullptr || waylandDisplay[0] == '\0') && (videoDriver == nullptr || videoDriver[0] == '\0')) {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
    }
}

std::string VideoFailure(const std::vector<std::string>& drivers, const char* sdlError)
{
    const DisplaySetting setting{std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                 std::getenv("SDL_VIDEODRIVER")};
    return DisplayFailure(setting, drivers, sdlError);
}

// An X11 desktop's whole scale, from GDK_SCALE or Xft.dpi (GNOME and KDE
// set them on a HiDPI screen). A Wayland compositor scales windows itself:
// there the window's size is in its units and the first window's
// whole-scale rule stands.
double DisplayScale()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "x11") == 0 ? X11DesktopScale() : 1.0;
}
