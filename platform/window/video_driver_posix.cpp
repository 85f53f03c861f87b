// The video driver on a POSIX desktop, why it did not start, told from the
// variables that choose where the window goes, the display's scale, and a
// Wayland window without OpenGL.
#include <SDL_vulkan.h>

#include <cstdlib>
#include <cstring>

#include "platform/files/files.h"
#include "platform/window/display_error.h"
#include "platform/window/window_internal.h"

// From the installed executable to the game's own modules; the build passes
// the layout it installs with.
#ifndef TOLVANE_MODULES_FROM_BIN
#define TOLVANE_MODULES_FROM_BIN "../lib/tolvane"
#endif

void ChooseVideoDriver()
{
    // Where the user names no driver (an empty SDL_VIDEODRIVER counts as
    // unset), a Wayland desktop gets the compositor's own protocol first and
    // X11 (XWayland) where that does not start, any other desktop X11
    // alone, so that no other window system's library reports on stderr
    // before the game does. Natively the game's window has no OpenGL and
    // its picture, drawn at the output's own scale, goes to the compositor
    // in buffers of its own, only the changed rectangles damaged: in
    // headless sway the first cascade costs the game and the compositor
    // 1.3 % of a core natively against 1.6 % through XWayland (with
    // Xwayland's share) at an output scale of 1, 1.6 % against 1.6 % at 2,
    // where natively the picture has four times the pixels; the memory is
    // about the same.
    const char* waylandDisplay = std::getenv("WAYLAND_DISPLAY");
    const char* videoDriver = std::getenv("SDL_VIDEODRIVER");
    if (videoDriver == nullptr || videoDriver[0] == '\0') {
        const bool wayland = waylandDisplay != nullptr && waylandDisplay[0] != '\0';
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, wayland ? "wayland,x11" : "x11", SDL_HINT_OVERRIDE);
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

namespace {

// The Vulkan loader's stand-in (vulkan_stand_in.c): beside the executable
// in its build folder, else in the installed modules' folder.
constexpr const char* StandInName = "vulkan-stand-in.so";
bool g_standInLoaded = false;

std::string StandInPath()
{
    const DataSearch search = ProcessDataSearch();
    if (search.exePath.empty()) return "";
    if (search.exists(JoinPath(search.exePath, "../CMakeCache.txt"))) {
        return JoinPath(search.exePath, (std::string("../") + StandInName).c_str());
    }
    return JoinPath(JoinPath(search.exePath, "../" TOLVANE_MODULES_FROM_BIN), StandInName);
}

}  // namespace

Uint32 LoadWindowWithoutGl()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* renderer = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0 || renderer == nullptr ||
        SDL_strcasecmp(renderer, "software") != 0) {
        return 0;
    }
    const std::string path = StandInPath();
    if (path.empty() || !Readable(path.c_str()) || SDL_Vulkan_LoadLibrary(path.c_str()) != 0) return 0;
    g_standInLoaded = true;
    return SDL_WINDOW_VULKAN;
}

void EndWindowWithoutGl()
{
    if (g_standInLoaded) SDL_Vulkan_UnloadLibrary();
    g_standInLoaded = false;
}
