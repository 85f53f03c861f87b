// The stop signals while the window is open, without a window: a signal
// that lands on another thread is passed on to the main thread and noted
// there, every signal pushes a quit event that ends a wait for events, a
// second signal finds the handler still in place, and releasing them puts
// back the action from before.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace {

bool PendingHere(int sig)
{
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, sig) == 1;
}

// Waits up to two seconds for the signal to wait, blocked, on this thread.
bool BecomesPending(int sig)
{
    for (int i = 0; i < 2000 && !PendingHere(sig); ++i) usleep(1000);
    return PendingHere(sig);
}

void OnTestSignal(int) {}

}  // namespace

TEST(StopSignals, ASignalOnAnotherThreadIsNotedOnTheMainThreadAndEndsTheWait)
{
    // An action of the test's own, to be back once the signals are released.
    struct sigaction own {};
    own.sa_handler = OnTestSignal;
    sigemptyset(&own.sa_mask);
    struct sigaction saved {};
    ASSERT_EQ(sigaction(SIGTERM, &own, &saved), 0);

    LeaveStopSignalsAlone();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    ASSERT_TRUE(TakeStopSignals());

    // The main thread holds SIGTERM back for a while; the helper, as the
    // threads of libraries do, leaves it unblocked.
    sigset_t term;
    sigemptyset(&term);
    sigaddset(&term, SIGTERM);
    ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, nullptr), 0);
    std::atomic<pid_t> helperId{0};
    std::atomic<bool> done{false};
    std::thread helper([&] {
        sigset_t none;
        sigemptyset(&none);
        pthread_sigmask(SIG_SETMASK, &none, nullptr);
        helperId = static_cast<pid_t>(syscall(SYS_gettid));
        while (!done) usleep(1000);
    });
    while (helperId == 0) usleep(1000);

    struct Case {
        const char* name;
        bool toHelper;  // sent to the helper thread, else to the process
    } cases[] = {
        {"a signal sent to the helper thread", true},
        {"a second one, to the process, which only the helper takes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.toHelper) {
            ASSERT_EQ(syscall(SYS_tgkill, getpid(), helperId.load(), SIGTERM), 0);
        } else {
            ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        }
        // The helper's handler passed it on: it waits on the main thread,
        // and nothing is noted before the main thread takes it.
        ASSERT_TRUE(BecomesPending(SIGTERM));
        if (c.toHelper) {
            EXPECT_FALSE(StopSignalled());
        }
        ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &term, nullptr), 0);
        EXPECT_TRUE(StopSignalled());
        SDL_Event event{};
        EXPECT_EQ(SDL_WaitEventTimeout(&event, 2000), 1);
        EXPECT_EQ(event.type, static_cast<Uint32>(SDL_QUIT));
        // What the retry may have pushed meanwhile.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ASSERT_EQ(pthread_sigmask(SIG_BLOCK, &term, nullptr), 0);
    }
    done = true;
    helper.join();
    ASSERT_EQ(pthread_sigmask(SIG_UNBLOCK, &term, nullptr), 0);

    ReleaseStopSignals();
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, &OnTestSignal);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    sigaction(SIGTERM, &saved, nullptr);
}

// Each stop signal sent to the process while the window is open is noted
// and pushes a quit event; none ends the process. SIGHUP is the terminal
// closing.
TEST(StopSignals, EachStopSignalIsNotedAndEndsTheWait)
{
    LeaveStopSignalsAlone();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sig);
        ASSERT_TRUE(TakeStopSignals());
        ASSERT_EQ(kill(getpid(), sig), 0);
        EXPECT_TRUE(StopSignalled());
        SDL_Event event{};
        EXPECT_EQ(SDL_WaitEventTimeout(&event, 2000), 1);
        EXPECT_EQ(event.type, static_cast<Uint32>(SDL_QUIT));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ReleaseStopSignals();
    }
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Past a file-size limit a write fails with EFBIG; the process goes on.
TEST(StopSignals, AFileSizeLimitFailsTheWriteInsteadOfEndingTheProcess)
{
    struct sigaction before {};
    sigaction(SIGXFSZ, nullptr, &before);
    LeaveStopSignalsAlone();
    struct sigaction now {};
    sigaction(SIGXFSZ, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    sigaction(SIGXFSZ, &before, nullptr);
}

