// SIGTERM and SIGINT around SDL's own handlers, with sigaction, tgkill and
// alarm: the default action until the window exists, then a quit event
// that breaks the wait for events.
#include <SDL.h>

#include <cerrno>
#include <csignal>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/window/window_internal.h"

namespace {

// SIGTERM and SIGINT. Until the window exists they keep the action they
// had, by default the end of the process, so that they end a start-up that
// hangs (a display that accepts the connection and never answers): SDL's
// handlers would only note a quit that nothing reads yet. Once the window
// exists SDL's handlers take them again; a signal then becomes a quit event,
// as the close box does, and breaks the wait for events so that the event
// is read at once. A signal that another thread took is passed on to the
// main thread, whose wait it must break; and in case it came just before
// the wait began, an alarm a second later breaks that wait in turn.
constexpr int StopSignals[2] = {SIGTERM, SIGINT};
struct sigaction g_sdlStopActions[2];
bool g_sdlStopTaken[2] = {false, false};
pid_t g_mainThread = 0;

void OnStopSignal(int sig)
{
    const int savedErrno = errno;
    if (static_cast<pid_t>(syscall(SYS_gettid)) != g_mainThread) {
        syscall(SYS_tgkill, getpid(), g_mainThread, sig);
    } else {
        for (int i = 0; i < 2; ++i) {
            if (StopSignals[i] == sig) g_sdlStopActions[i].sa_handler(sig);
        }
        alarm(1);
    }
    errno = savedErrno;
}

// Only breaks the wait.
void OnAlarm(int) {}

}  // namespace

// Starts SDL's events, which puts its handlers in place, and takes them
// back out until the window exists.
bool StartEventsWithoutStopHandlers()
{
    struct sigaction before[2];
    for (int i = 0; i < 2; ++i) sigaction(StopSignals[i], nullptr, &before[i]);
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return false;
    for (int i = 0; i < 2; ++i) {
        sigaction(StopSignals[i], nullptr, &g_sdlStopActions[i]);
        g_sdlStopTaken[i] = g_sdlStopActions[i].sa_handler != before[i].sa_handler &&
                            (g_sdlStopActions[i].sa_flags & SA_SIGINFO) == 0;
        if (g_sdlStopTaken[i]) sigaction(StopSignals[i], &before[i], nullptr);
    }
    return true;
}

void HandStopSignalsToSdl()
{
    g_mainThread = static_cast<pid_t>(syscall(SYS_gettid));
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    action.sa_handler = OnAlarm;
    sigaction(SIGALRM, &action, nullptr);
    action.sa_handler = OnStopSignal;
    for (int i = 0; i < 2; ++i) {
        if (g_sdlStopTaken[i]) sigaction(StopSignals[i], &action, nullptr);
    }
}

void StopSignalAlarm()
{
    alarm(0);
}
