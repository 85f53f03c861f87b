// The window's place on Windows: SDL puts the client area at the point it
// is given, so the caption would lie above the screen's top; the window
// is moved so that its frame's outer top-left corner is there instead.
#include <SDL_syswm.h>
#include <windows.h>

#include "platform/window/window_internal.h"

void PlaceFrameAtOrigin(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    RECT frame{};
    if (!GetWindowRect(info.info.win.window, &frame) || (frame.left == 0 && frame.top == 0)) return;
    SetWindowPos(info.info.win.window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
