// Stopping the game from outside on Windows. The close box, Alt+F4 and
// taskkill (which sends WM_CLOSE) come to SDL as a quit event. A console's
// Ctrl+C and Ctrl+Break reach the game only when it is started from one
// and attached to it; they come as SIGINT on a thread of the console's
// own. Until the window exists they keep their action, by default the
// end of the process, so that they end a start-up that hangs; after that,
// SDL's handler notes the quit and ours pushes a quit event, which breaks
// the main thread's wait at once (a thread of its own may do so, unlike a
// POSIX signal handler).
#include <SDL.h>

#include <csignal>

#include "platform/window/window_internal.h"

namespace {

using Handler = void (*)(int);
constexpr int StopSignals[2] = {SIGTERM, SIGINT};
Handler g_sdlStopHandlers[2] = {nullptr, nullptr};
bool g_sdlStopTaken[2] = {false, false};

void OnStopSignal(int sig)
{
    for (int i = 0; i < 2; ++i) {
        if (StopSignals[i] == sig && g_sdlStopHandlers[i] != nullptr) g_sdlStopHandlers[i](sig);
    }
    // The CRT puts the default action back before a handler runs.
    std::signal(sig, OnStopSignal);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace

bool StartEventsWithoutStopHandlers()
{
    Handler before[2];
    for (int i = 0; i < 2; ++i) {
        before[i] = std::signal(StopSignals[i], SIG_DFL);
        std::signal(StopSignals[i], before[i]);
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        const Handler sdl = std::signal(StopSignals[i], before[i]);
        g_sdlStopTaken[i] = sdl != before[i] && sdl != SIG_ERR;
        g_sdlStopHandlers[i] = g_sdlStopTaken[i] ? sdl : nullptr;
        if (!g_sdlStopTaken[i]) std::signal(StopSignals[i], sdl);
    }
    return true;
}

void HandStopSignalsToSdl()
{
    for (int i = 0; i < 2; ++i) {
        if (g_sdlStopTaken[i]) std::signal(StopSignals[i], OnStopSignal);
    }
}

// Nothing is left waiting: the quit event itself breaks the wait.
void StopSignalAlarm() {}
