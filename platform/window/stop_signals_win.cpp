// Stopping the game from outside on Windows. The close box, Alt+F4 and
// taskkill (which sends WM_CLOSE) come to SDL as a quit event. A console's
// Ctrl+C and Ctrl+Break reach the game only when it is started from one
// and attached to it; they come as SIGINT on a thread of the console's
// own. SDL is told to install no handlers of its own, so until the window
// exists they keep their action, by default the end of the process, so
// that they end a start-up that hangs; while the window is open our
// handler notes the stop and pushes a quit event, which breaks the main
// thread's wait at once (a thread of its own may do so, unlike a POSIX
// signal handler). When the window closes, the actions from before are
// back.
#include <SDL.h>

#include <atomic>
#include <csignal>

#include "platform/window/window_internal.h"

namespace {

using Handler = void (*)(int);
constexpr int StopSignals[2] = {SIGTERM, SIGINT};
Handler g_before[2] = {SIG_DFL, SIG_DFL};
bool g_taken = false;
// Set on the console's thread, read on the main one.
std::atomic<bool> g_stopSignalled{false};

void OnStopSignal(int sig)
{
    // The CRT puts the default action back before a handler runs.
    std::signal(sig, OnStopSignal);
    g_stopSignalled.store(true);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

}  // namespace

void LeaveStopSignalsAlone()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
}

bool TakeStopSignals()
{
    if (g_taken) return true;
    g_stopSignalled.store(false);
    for (int i = 0; i < 2; ++i) {
        const Handler before = std::signal(StopSignals[i], OnStopSignal);
        g_before[i] = before != SIG_ERR ? before : SIG_DFL;
    }
    g_taken = true;
    return true;
}

void ReleaseStopSignals()
{
    if (!g_taken) return;
    for (int i = 0; i < 2; ++i) std::signal(StopSignals[i], g_before[i]);
    g_taken = false;
}

bool StopSignalled()
{
    return g_stopSignalled.load();
}
