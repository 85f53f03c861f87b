// The video driver on Windows: SDL's own, the windows one (an X server or
// a Wayland compositor is no matter here), why it did not start, and the
// display's scale.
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

// The primary display's scale as the user set it (96 dots per inch are
// 100 %), which the game sees as it is: its manifest declares it aware of
// each monitor's scale, so Windows stretches nothing.
double DisplayScale()
{
    float horizontal = 0.0f;
    if (SDL_GetDisplayDPI(0, nullptr, &horizontal, nullptr) != 0 || horizontal <= 0.0f) return 1.0;
    return horizontal / 96.0;
}

// SDL makes no window an OpenGL one unasked here.
Uint32 LoadWindowWithoutGl()
{
    return 0;
}

void EndWindowWithoutGl() {}
