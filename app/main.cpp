// The tolvane executable: the command line, the data folder, the window, the
// graphics and the board, the main loop, and the release of it all. A
// start-up failure is one line on standard error and exit status 1, with
// nothing left on screen.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/main_loop.h"
#include "platform/data_folder.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "render/graphics_objects.h"

int main(int argc, char** argv)
{
    const int commandStatus = HandleCommandLine(argc, argv, stdout, stderr);
    if (commandStatus >= 0) return commandStatus;
    // Before the window opens, so that a game without its data shows nothing.
    std::string message;
    if (!FindGameData(ProcessDataSearch(), message)) {
        std::fprintf(stderr, "tolvane: %s\n", message.c_str());
        return 1;
    }
    GfxWindow* window = OpenGameWindow(nullptr);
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
    if (UiWarning()[0] != '\0') std::fprintf(stderr, "tolvane: warning: %s\n", UiWarning());
    const int status = RunMainLoop();
    UiStop();
    Cleanup();
    CloseGameWindow(window);
    return status;
}
