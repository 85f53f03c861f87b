// The window's own picture buffer on a POSIX desktop: SDL's window is an
// X11 one (also through XWayland) or a Wayland one, as its video driver was
// chosen, and each has its present (present_x11.cpp, present_wayland.cpp).
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace {

enum class PixelsSystem : int32_t { Unknown, X11, Wayland };

PixelsSystem g_system = PixelsSystem::Unknown;
SDL_Window* g_systemWindow = nullptr;

PixelsSystem SystemOf(SDL_Window* window)
{
    if (window != g_systemWindow) {
        CloseWindowPixels();
        g_systemWindow = window;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) == SDL_TRUE) {
            if (info.subsystem == SDL_SYSWM_X11) g_system = PixelsSystem::X11;
            if (info.subsystem == SDL_SYSWM_WAYLAND) g_system = PixelsSystem::Wayland;
        }
    }
    return g_system;
}

}  // namespace

bool OpenWindowPixels(GfxWindow* window, int32_t width, int32_t height, WindowPixels& pixels)
{
    if (window == nullptr || window->sdlWindow == nullptr || width < 1 || height < 1) return false;
    switch (SystemOf(window->sdlWindow)) {
    case PixelsSystem::X11:
        return OpenX11Pixels(window->sdlWindow, width, height, pixels);
    case PixelsSystem::Wayland:
        return OpenWaylandPixels(window, width, height, pixels);
    case PixelsSystem::Unknown:
        break;
    }
    return false;
}

void PutWindowPixels(const GfxRect* rects, int32_t count)
{
    if (g_system == PixelsSystem::X11) PutX11Pixels(rects, count);
    if (g_system == PixelsSystem::Wayland) PutWaylandPixels(rects, count);
}

// On Wayland the buffer given for the next frame is one the compositor is
// not reading: there is nothing to wait for.
void WaitWindowPixels()
{
    if (g_system == PixelsSystem::X11) WaitX11Pixels();
}

void CloseWindowPixels()
{
    if (g_system == PixelsSystem::X11) CloseX11Pixels();
    if (g_system == PixelsSystem::Wayland) CloseWaylandPixels();
    g_system = PixelsSystem::Unknown;
    g_systemWindow = nullptr;
}
