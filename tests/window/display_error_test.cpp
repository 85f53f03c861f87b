// The start-up message when no window can open: each cause named as such.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/display_error.h"

namespace {

const std::vector<std::string> Drivers = {"x11", "wayland", "KMSDRM", "offscreen", "dummy"};

struct FailureCase {
    const char* name;
    DisplaySetting setting;
    const char* sdlError;
    const char* message;
};

const FailureCase FailureCases[] = {
    {"no display at all", {nullptr, nullptr, nullptr}, "x11 not available",
     "no display to open the window on: neither DISPLAY (an X server) nor WAYLAND_DISPLAY (a Wayland "
     "compositor) is set"},
    {"empty variables count as unset", {"", "", ""}, "x11 not available",
     "no display to open the window on: neither DISPLAY (an X server) nor WAYLAND_DISPLAY (a Wayland "
     "compositor) is set"},
    {"an X display nobody answers", {":4093", nullptr, nullptr}, "x11 not available",
     "cannot reach the X display ':4093' that DISPLAY names"},
    {"a Wayland compositor nobody answers, SDL fell back to no window", {nullptr, "wayland-9", nullptr}, "",
     "cannot reach the Wayland compositor 'wayland-9' that WAYLAND_DISPLAY names"},
    {"neither display answers", {":7", "wayland-9", nullptr}, nullptr,
     "cannot reach the Wayland compositor 'wayland-9' that WAYLAND_DISPLAY names, nor the X display ':7' "
     "that DISPLAY names"},
    {"a display that answers but gives no window", {":0", nullptr, nullptr}, "Couldn't find matching visual",
     "cannot open the window on the X display ':0' that DISPLAY names: Couldn't find matching visual"},
    {"a driver SDL does not have", {":0", nullptr, "directfb"}, "directfb not available",
     "SDL_VIDEODRIVER names 'directfb', a video driver this SDL does not have (it has x11, wayland, KMSDRM, "
     "offscreen, dummy)"},
    {"a driver that cannot start", {nullptr, nullptr, "kmsdrm"}, "kmsdrm not available",
     "SDL_VIDEODRIVER names 'kmsdrm', a video driver that cannot start here: kmsdrm not available"},
    {"the driver wins over the displays", {":4093", "wayland-9", "wayland"}, "wayland not available",
     "SDL_VIDEODRIVER names 'wayland', a video driver that cannot start here: wayland not available "
     "(WAYLAND_DISPLAY is 'wayland-9')"},
    {"the X driver without a display", {nullptr, nullptr, "x11"}, "x11 not available",
     "SDL_VIDEODRIVER names 'x11', a video driver that cannot start here: x11 not available "
     "(DISPLAY is not set)"},
    {"a driver that shows no window", {":0", nullptr, "dummy"}, "",
     "SDL_VIDEODRIVER names 'dummy', a video driver that shows no window"},
};

TEST(DisplayFailure, NamesTheCause)
{
    for (const FailureCase& c : FailureCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DisplayFailure(c.setting, Drivers, c.sdlError), c.message);
    }
}

}  // namespace
