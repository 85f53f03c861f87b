// The video driver on a POSIX desktop, why it did not start, told from the
// variables that choose where the window goes, and the display's scale.
#include <cstdlib>

#include "platform/window/display_error.h"
#include "platform/window/window_internal.h"

void ChooseVideoDriver()
{
    // Where the user names no driver (an empty SDL_VIDEODRIVER counts as
    // unset), X11 comes first, through XWayland on a Wayland desktop, and
    // the compositor's own protocol where no X server answers. Natively the
    // game puts its picture in wl_shm buffers of its own, but SDL still
    // loads and starts OpenGL for every Wayland window and damages the
    // whole window at each frame callback: in headless sway the first
    // cascade costs 2.3 % of a core (the game and the compositor) natively
    // against 1.9 % through XWayland at an output scale of 1, 5.4 % against
    // 1.8 % at a scale of 2, and three times the memory. The picture is the
    // same at a scale of 1; at 2, GNOME and KDE hand XWayland windows their
    // scale as Xft.dpi, which the first window follows. Without a Wayland
    // display only X11 is tried, so that no other window system's library
    // reports on stderr before the game does.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if (videoDriver == nullptr || videoDriver[0] == '\0') {
        const bool wayland = waylandDisplay != nullptr && waylandDisplay[0] != '\0';
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "x11,wayland" : "x11", SDL_HINT_OVERRIDE);
    }
}

std::string VideoFailure(const std::vector<std::string>& drivers, const char* sdlError)
{
    const DisplaySetting setting{std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                                 std::getenv("SDL_VIDEODRIVER")};
    return DisplayFailure(setting, drivers, sdlError);
}

// X11 gives no scale of its own that programs follow but the desktop's
// whole one (X11DesktopScale); the first window's whole-scale rule stands.
double DisplayScale()
{
    return 1.0;
}
