// SIGTERM, SIGINT and SIGHUP with sigaction, tgkill and a wake-up pipe: the actions
// the process had until the window exists, then a quit request that breaks
// the wait for events; the actions from before again once it is closed.
// Linux's own: tgkill, and pipe2 with O_CLOEXEC.
#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/window/window_internal.h"

namespace {

// SDL is told to install no handlers of its own, so until the window
// exists the signals keep the actions they had, by default the end of the
// process: they end a start-up that hangs (a display that accepts the
// connection and never answers). While the window is open our handler has
// them. On the main thread it notes the stop and writes a byte into a pipe;
// a thread of our own, which takes no signals, reads it and pushes a quit
// event, which wakes the main thread's wait for events as the close box
// would (SDL's wait goes on waiting through an interrupted system call, and
// pushing an event is nothing a signal handler may do). A signal that
// lands on another thread (the system's choice, among the threads that do
// not block it) is passed on to the main thread, so that the note is set
// and read on that one thread only. Should the quit event be lost, the
// thread pushes it again every WakeRetryMs until the main loop has seen
// the note.
// SIGHUP is the terminal the game was started from closing: the game ends
// as it does on SIGTERM, its game and settings saved.
constexpr int StopSignalCount = 3;
constexpr int StopSignals[StopSignalCount] = {SIGTERM, SIGINT, SIGHUP};
constexpr int WakeRetryMs = 250;

volatile sig_atomic_t g_stopSignalled = 0;
std::atomic<bool> g_stopSeen{false};
pid_t g_mainThread = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1;
struct sigaction g_before[StopSignalCount];
bool g_taken = false;
// Held by pointer: a process that ends without releasing the signals must
// not end in a running std::thread's destructor.
std::thread* g_waker = nullptr;

// The byte that ends the waking thread; any other is a signal's.
constexpr char WakerEnd = 'e';

void OnStopSignal(int sig)
{
    const int savedErrno = errno;
    if (static_cast<pid_t>(syscall(SYS_gettid)) != g_mainThread) {
        syscall(SYS_tgkill, getpid(), g_mainThread, sig);
    } else {
        g_stopSignalled = 1;
        const char byte = 's';
        // The pipe does not block; when it is full, a wake-up is under way.
        [[maybe_unused]] const ssize_t written = write(g_wakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

void PushQuit()
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void Wake()
{
    bool pending = false;
    for (;;) {
        pollfd wait{g_wakeRead, POLLIN, 0};
        const int ready = poll(&wait, 1, pending ? WakeRetryMs : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) {
            // Nothing new: push again while the main loop has not seen it.
            if (g_stopSeen.load()) {
                pending = false;
            } else {
                PushQuit();
            }
            continue;
        }
        char bytes[64];
        const ssize_t got = read(g_wakeRead, bytes, sizeof bytes);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            if (bytes[i] == WakerEnd) return;
        }
        PushQuit();
        pending = true;
    }
}

}  // namespace

void LeaveStopSignalsAlone()
{
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Past a file-size limit a write fails with EFBIG instead of ending the
    // process: the save that made it warns as any failed save does.
    signal(SIGXFSZ, SIG_IGN);
}

bool TakeStopSignals()
{
    if (g_taken) return true;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return false;
    g_wakeRead = ends[0];
    g_wakeWrite = ends[1];
    fcntl(g_wakeWrite, F_SETFL, fcntl(g_wakeWrite, F_GETFL) | O_NONBLOCK);
    g_stopSignalled = 0;
    g_stopSeen.store(false);
    g_mainThread = static_cast<pid_t>(syscall(SYS_gettid));
    // The waking thread takes no signals: it starts with all blocked.
    sigset_t all;
    sigset_t kept;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &kept);
    bool started = true;
    try {
        g_waker = new std::thread(Wake);
    } catch (...) {
        started = false;
    }
    pthread_sigmask(SIG_SETMASK, &kept, nullptr);
    if (!started) {
        close(g_wakeRead);
        close(g_wakeWrite);
        g_wakeRead = g_wakeWrite = -1;
        return false;
    }
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    for (int sig : StopSignals) sigaddset(&action.sa_mask, sig);
    action.sa_handler = OnStopSignal;
    for (int i = 0; i < StopSignalCount; ++i) sigaction(StopSignals[i], &action, &g_before[i]);
    g_taken = true;
    return true;
}

void ReleaseStopSignals()
{
    if (!g_taken) return;
    for (int i = 0; i < StopSignalCount; ++i) sigaction(StopSignals[i], &g_before[i], nullptr);
    g_taken = false;
    // The end byte, blocking if it must: the thread is reading.
    fcntl(g_wakeWrite, F_SETFL, fcntl(g_wakeWrite, F_GETFL) & ~O_NONBLOCK);
    const char end = WakerEnd;
    while (write(g_wakeWrite, &end, 1) < 0 && errno == EINTR) {
    }
    g_waker->join();
    delete g_waker;
    g_waker = nullptr;
    close(g_wakeRead);
    close(g_wakeWrite);
    g_wakeRead = g_wakeWrite = -1;
}

bool StopSignalled()
{
    if (g_stopSignalled == 0) return false;
    g_stopSeen.store(true);
    return true;
}
