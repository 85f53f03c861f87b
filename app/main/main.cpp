// The tolvane executable: the command line, the data folder, the settings,
// the window, the graphics and the board, the kept game, the main loop,
// and the release of it all, the game and the window's size saved at the
// end. A start-up failure is one line on standard error (and a message box
// on Windows) and exit status 1, with nothing left on screen.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/choose_option.h"
#include "app/main/command_line.h"
#include "app/keep/kept_game.h"
#include "app/shell/main_loop.h"
#include "app/say/quote.h"
#include "app/say/say.h"
#include "app/keep/settings.h"
#include "app/shell/sound.h"
#include "app/main/start_up.h"
#include "board/game.h"
#include "platform/files/files.h"
#include "platform/shell_view/shell_view.h"
#include "platform/window/window.h"
#include "render/graphics_objects.h"

int main(int argc, char** argv)
{
    UseStartingConsole();
    int32_t askedGame = 0;
    const int commandStatus = HandleCommandLine(argc, argv, stdout, stderr, askedGame);
    if (commandStatus >= 0) return commandStatus;
    // Before the window opens, so that a game without its data shows nothing.
    std::string message;
    if (!FindGameData(ProcessDataSearch(), message)) {
        ReportStartupFailure(Printable(message.c_str()).c_str());
        return 1;
    }
    // A first start, or one whose settings cannot be used, opens at the
    // size the display suggests.
    const std::string settingsPath = SettingsPath(ProcessUserEnvironment());
    WindowShape saved{};
    std::string why;
    std::vector<std::string> optionWarnings;
    const SettingsRead settings = LoadSettings(settingsPath, saved, g_options, optionWarnings, why);
    g_settingsPath = settingsPath;
    // The tile sheet and the HUD font's face need no window: they are read
    // beside the main thread while the window opens. What the video start
    // changes in the environment is changed before.
    if (!StartWindowSystem()) {
        ReportStartupFailure(Printable(WindowLastError()).c_str());
        return 1;
    }
    PrepareGraphics();
    GfxWindow* window = OpenGameWindow(settings == SettingsRead::Loaded ? &saved : nullptr);
    if (window == nullptr) {
        ReportStartupFailure(Printable(WindowLastError()).c_str());
        return 1;
    }
    if (!StartGraphicsAndInterface(window, message)) {
        ReportStartupFailure(Printable(message.c_str()).c_str());
        CloseGameWindow(window);
        return 1;
    }
    EndWindowSystemStart();
    // Warnings once the game has started, so that a failed start stays one line.
    if (settings == SettingsRead::Ignored) {
        Say(stderr, "tolvane: warning: ignoring the settings in %s (%s); the window opens at its first size\n",
                     settingsPath.c_str(), why.c_str());
    }
    for (const std::string& warning : optionWarnings) {
        Say(stderr, "tolvane: warning: %s, %s\n", settingsPath.c_str(), warning.c_str());
    }
    if (WindowWarning()[0] != '\0') Say(stderr, "tolvane: warning: %s\n", WindowWarning());
    if (UiWarning()[0] != '\0') Say(stderr, "tolvane: warning: %s\n", UiWarning());
    // The game kept from the last run, or game 1; --game replaces it only
    // now that the window stands, so a start that fails keeps it.
    LoadKept(KeptFolder(ProcessUserEnvironment()), stderr);
    if (askedGame > 0) PlayGame(askedGame, stderr);
    ShowGameInTitle(g_gameNumber);
    StartSound(stderr);
    const int status = RunMainLoop();
    if (status != 0) Say(stderr, "tolvane: %s\n", WindowLastError());
    SaveKeptGame(stderr);
    if (!SaveSettings(settingsPath, GameWindowShape(), why)) {
        Say(stderr, "tolvane: warning: the window's size is not kept for the next start: %s\n", why.c_str());
    }
    StopSound();
    UiStop();
    Cleanup();
    CloseGameWindow(window);
    return status;
}
