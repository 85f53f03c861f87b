// The tolvane executable: the window, the graphics and the board, the main
// loop, and the release of it all. A start-up failure is one line on
// standard error and exit status 1, with nothing left on screen.
#include <cstdio>

#include "app/main_loop.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "render/graphics_objects.h"

int main()
{
    GfxWindow* window = OpenGameWindow();
    if (window == nullptr) {
        std::fprintf(stderr, "tolvane: %s\n", WindowLastError());
        return 1;
    }
    if (!InitD3D(window)) {
        std::fprintf(stderr, "tolvane: %s\n", GfxLastError());
        CloseGameWindow(window);
        return 1;
    }
    if (!UiStart(g_device)) {
        std::fprintf(stderr, "tolvane: %s\n", UiLastError());
        Cleanup();
        CloseGameWindow(window);
        return 1;
    }
    const int status = RunMainLoop();
    UiStop();
    Cleanup();
    CloseGameWindow(window);
    return status;
}
