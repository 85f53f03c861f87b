// The video driver on Windows: SDL's own, the windows one (an X server or
// a Wayland compositor is no matter here), and why it did not start.
#include <cstdlib>

#include "platform/window/display_error.h"
#include "platform/window/window_internal.h"

void ChooseVideoDriver() {}

std::string VideoFailure(const std::vector<std::string>& drivers, const char* sdlError)
{
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if (videoDriver != nullptr && videoDriver[0] != '\0') {
        return DisplayFailure(DisplaySetting{nullptr, nullptr, videoDriver}, drivers, sdlError);
    }
    return std::string("cannot start the video system: ") +
           (sdlError != nullptr && sdlError[0] != '\0' ? sdlError : "no reason given");
}
