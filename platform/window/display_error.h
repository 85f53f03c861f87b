// Why the game window cannot open, told from the environment: the video
// driver SDL_VIDEODRIVER names, no display at all, or a display that
// nobody answers. No SDL type shows here; platform/window_sdl.cpp asks.
#pragma once

#include <string>
#include <vector>

// The variables that choose where the window goes; null or empty for unset.
struct DisplaySetting {
    const char* display;         // DISPLAY, an X server
    const char* waylandDisplay;  // WAYLAND_DISPLAY, a Wayland compositor
    const char* videoDriver;     // SDL_VIDEODRIVER
};

// One line naming the cause of a failed start of the video system. drivers
// are the video drivers SDL was built with; sdlError is SDL's own reason,
// quoted only where it adds to what the environment already says.
std::string DisplayFailure(const DisplaySetting& setting, const std::vector<std::string>& drivers,
                           const char* sdlError);
// Whether a video driver shows no window (SDL's offscreen and dummy ones).
bool DriverShowsNothing(const char* driver);
