// The X11 side of a new window: the scale the desktop draws everything at,
// from its X resources, and the window icon at every size. Apart from the
// rest of the window layer, as X11's headers define names (None, Status)
// that the game's use too.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/desktop_scale.h"
#include "platform/window/window_internal.h"

int32_t X11DesktopScale()
{
    // A Wayland compositor scales its windows itself.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0) return 1;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return DesktopScale(std::getenv("GDK_SCALE"), nullptr);
    const int32_t scale = DesktopScale(std::getenv("GDK_SCALE"), XResourceManagerString(display));
    XCloseDisplay(display);
    return scale;
}

void OfferIconsX11(SDL_Window* window, SDL_Surface* const* icons, int32_t count)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    // _NET_WM_ICON: width, height, then the pixels as ARGB, one icon after
    // another; format 32 properties hold each value in a long.
    std::vector<unsigned long> data;
    for (int32_t i = 0; i < count; ++i) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(icons[i], SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb == nullptr) continue;
        data.push_back(static_cast<unsigned long>(argb->w));
        data.push_back(static_cast<unsigned long>(argb->h));
        for (int y = 0; y < argb->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) data.push_back(row[x]);
        }
        SDL_FreeSurface(argb);
    }
    if (data.empty()) return;
    Display* display = info.info.x11.display;
    const Atom netWmIcon = XInternAtom(display, "_NET_WM_ICON", False);
    XChangeProperty(display, info.info.x11.window, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    XFlush(display);
}
