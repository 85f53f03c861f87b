// The one-line reasons why the game window cannot open.
#include "platform/window/display_error.h"

#include <strings.h>

namespace {

// Null and empty both count as unset, so callers may quote the value once this returns true.
bool Set(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

// Case is ignored, so 'X11' matches a listed 'x11'.
bool Known(const std::vector<std::string>& drivers, const char* name)
{
    for (const std::string& driver : drivers) {
        if (strcasecmp(driver.c_str(), name) == 0) return true;
    }
    return false;
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ", ";
        text += name;
    }
    return text;
}

}  // namespace

// Null counts as showing nothing, since no driver is running then; DisplayFailure passes only
// names that are set.
bool DriverShowsNothing(const char* driver)
{
    return driver == nullptr || strcasecmp(driver, "offscreen") == 0 || strcasecmp(driver, "dummy") == 0;
}

std::string DisplayFailure(const DisplaySetting& setting, const std::vector<std::string>& drivers,
                           const char* sdlError)
{
    // A named driver is judged first and each path in this block returns, so the checks further
    // down run only when no driver is named.
    if (Set(setting.videoDriver)) {
        const std::string named = std::string("SDL_VIDEODRIVER names '") + setting.videoDriver + "', ";
        // This comes before the no-window check, so a 'dummy' that is not in the list is reported
        // as missing.
        if (!Known(drivers, setting.videoDriver)) {
            return named + "a video driver this SDL does not have (it has " + Joined(drivers) + ")";
        }
        if (DriverShowsNothing(setting.videoDriver)) {
            return named + "a video driver that shows no window";
        }
        std::string text = named + "a video driver that cannot start here: ";
        text += Set(sdlError) ? sdlError : "no reason given";
        // Where the window systems' drivers would have gone.
        const char* variable = strcasecmp(setting.videoDriver, "x11") == 0       ? "DISPLAY"
                               : strcasecmp(setting.videoDriver, "wayland") == 0 ? "WAYLAND_DISPLAY"
                                                                                 : nullptr;
        if (variable != nullptr) {
            // The first letter tells DISPLAY from WAYLAND_DISPLAY. For x11 with DISPLAY at ':5'
            // the line ends in " (DISPLAY is ':5')".
            const char* value = variable[0] == 'D' ? setting.display : setting.waylandDisplay;
            text += std::string(" (") + variable + (Set(value) ? std::string(" is '") + value + "')" : " is not set)");
        }
        return text;
    }
    const bool x11 = Set(setting.display);
    const bool wayland = Set(setting.waylandDisplay);
    if (!x11 && !wayland) {
        return "no display to open the window on: neither DISPLAY (an X server) nor WAYLAND_DISPLAY "
               "(a Wayland compositor) is set";
    }
    // SDL says "x11 not available" when its driver finds no server to talk
    // to, and falls back to a driver without windows when no driver does.
    const std::string reason = Set(sdlError) ? sdlError : "";
    const std::string notAvailable = " not available";
    // The size test comes first so that the subtraction cannot wrap. "x11 not available" has 17
    // characters and the ending 14, so the comparison starts at 3 and matches.
    const bool unreachable = reason.empty() || (reason.size() > notAvailable.size() &&
                                                reason.compare(reason.size() - notAvailable.size(),
                                                               notAvailable.size(), notAvailable) == 0);
    std::string text = unreachable ? "cannot reach " : "cannot open the window on ";
    if (wayland) {
        text += std::string("the Wayland compositor '") + setting.waylandDisplay + "' that WAYLAND_DISPLAY names";
    }
    // At least one of the two is set by now, so the line names a display; with both it reads
    // "cannot reach the Wayland compositor ..., nor the X display ...".
    if (wayland && x11) text += ", nor ";
    if (x11) {
        text += std::string("the X display '") + setting.display + "' that DISPLAY names";
    }
    // An empty reason counts as unreachable, so no colon is left with nothing after it.
    if (!unreachable) text += ": " + reason;
    return text;
}
