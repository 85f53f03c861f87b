// The scripted window layer and interface drawing of tests/doubles/fake_shell.h.
#include "tests/doubles/fake_shell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include <unistd.h>

#include "app/shell/dispatch.h"
#include "app/play/loop.h"
#include "app/shell/main_loop.h"
#include "app/shell/menu.h"
#include "app/shell/shell_state.h"
#include "tests/doubles/graphics_record.h"
#include "tests/support/test_environment.h"
#include "platform/shell_view/shell_view.h"

int32_t g_fakePolls = 0;
int32_t g_fakeTimedWaits = 0;
std::vector<int32_t> g_fakeWaitTimeouts;
int32_t g_fakeRedraws = 0;
bool g_fakeAboutShown = false;
const char* g_fakeBoxTitle = nullptr;
int32_t g_fakeTitleGame = 0;
bool g_fakeFastForward = false;
UiHintView g_fakeHint{};
std::vector<FakeHintShown> g_fakeHintsShown;
bool g_fakeStarved = false;
bool g_fakeFullscreen = false;
int32_t g_fakeFullscreenToggles = 0;
int32_t g_fakeFloodTaken = 0;
int32_t g_fakeFailedWaits = 0;
bool g_fakeUiStartFails = false;

namespace {

struct Queued {
    uint32_t atMs;
    WindowEvent event;
};

std::deque<Queued> g_queue;
uint32_t g_nowMs = 0;
// The marks of a stop signal's event and when waits start failing.
constexpr int32_t SignalMark = -7;
bool g_stopSignalled = false;
bool g_waitsFail = false;
uint32_t g_waitsFailFromMs = 0;
uint32_t g_lastEventMs = 0;  // when the last event arrived, or the start

struct FloodScript {
    uint32_t fromMs;
    uint32_t untilMs;
    int32_t perMs;
    int32_t takenThisMs;
};

FloodScript g_flood{0, 0, 1, 0};

bool Flooding()
{
    return static_cast<int32_t>(g_nowMs - g_flood.fromMs) >= 0 &&
           static_cast<int32_t>(g_nowMs - g_flood.untilMs) < 0;
}

// Milliseconds until a flood yet to come begins; INT32_MAX for none.
int32_t FloodAhead()
{
    const int32_t ahead = static_cast<int32_t>(g_flood.fromMs - g_nowMs);
    return ahead > 0 && g_flood.untilMs != g_flood.fromMs ? ahead : INT32_MAX;
}

// A loop that keeps looking without waiting would never see the fake clock
// move; time passes for it as it would for a real one, a millisecond per
// thousand looks, so it ends and its looks can be counted.
int32_t g_pollsThisMs = 0;

void SpinGuard(int32_t timeoutMs)
{
    if (timeoutMs != 0) {
        g_pollsThisMs = 0;
        return;
    }
    if (++g_pollsThisMs == 1000) {
        g_pollsThisMs = 0;
        ++g_nowMs;
    }
}

WindowEvent Make(WindowEventKind kind)
{
    return WindowEvent{kind, 0, 0, KeyUnknown, 0, false};
}

}  // namespace

uint32_t FakeNowMs()
{
    return g_nowMs;
}

FakeShell::FakeShell(uint32_t startMs)
{
    g_queue.clear();
    g_nowMs = startMs;
    g_lastEventMs = startMs;
    g_pollsThisMs = 0;
    g_fakePolls = 0;
    g_fakeTimedWaits = 0;
    g_fakeWaitTimeouts.clear();
    g_fakeRedraws = 0;
    g_fakeAboutShown = false;
    g_fakeHint = UiHintView{};
    g_fakeHintsShown.clear();
    g_fakeBoxTitle = nullptr;
    g_fakeTitleGame = 0;
    g_fakeFastForward = false;
    g_fakeStarved = false;
    g_fakeFullscreen = false;
    g_fakeFullscreenToggles = 0;
    g_fakeFloodTaken = 0;
    g_fakeFailedWaits = 0;
    g_stopSignalled = false;
    g_waitsFail = false;
    g_flood = FloodScript{0, 0, 1, 0};
    ResetShell();
    g_lastTime = 0.0;
    g_now = 0.0;
    g_frameDelta = 0.0f;
    g_tickAccumulator = 0.0f;
}

FakeShell::~FakeShell()
{
    // The shell's state stays for the test to look at; the next shell
    // starts from a reset one.
    g_queue.clear();
}

void FakeShell::Push(uint32_t atMs, const WindowEvent& event)
{
    // Events keep their order; one pushed for an earlier time than the last
    // arrives with it.
    const uint32_t at = g_queue.empty() ? atMs : std::max(atMs, g_queue.back().atMs);
    g_queue.push_back(Queued{at, event});
}

void FakeShell::Signal(uint32_t atMs)
{
    WindowEvent event = Make(WindowEventKind::None);
    event.key = SignalMark;
    Push(atMs, event);
}

void FakeShell::FailWaits(uint32_t atMs)
{
    g_waitsFail = true;
    g_waitsFailFromMs = atMs;
    // An event then takes the clock there.
    Push(atMs, Make(WindowEventKind::None));
}

void FakeShell::Flood(uint32_t fromMs, uint32_t untilMs, int32_t perMs)
{
    g_flood = FloodScript{fromMs, untilMs, perMs > 0 ? perMs : 1, 0};
}

void FakeShell::KeyDown(uint32_t atMs, int32_t key, int32_t mods, bool repeat)
{
    WindowEvent event = Make(WindowEventKind::KeyDown);
    event.key = key;
    event.mods = mods;
    event.repeat = repeat;
    Push(atMs, event);
}

void FakeShell::KeyUp(uint32_t atMs, int32_t key, int32_t mods)
{
    WindowEvent event = Make(WindowEventKind::KeyUp);
    event.key = key;
    event.mods = mods;
    Push(atMs, event);
}

void FakeShell::Key(uint32_t atMs, int32_t key, int32_t mods)
{
    KeyDown(atMs, key, mods);
    KeyUp(atMs, key, mods);
}

void FakeShell::Move(uint32_t atMs, int32_t x, int32_t y)
{
    WindowEvent event = Make(WindowEventKind::PointerMove);
    event.x = x;
    event.y = y;
    Push(atMs, event);
}

void FakeShell::Press(uint32_t atMs, int32_t x, int32_t y)
{
    WindowEvent event = Make(WindowEventKind::ButtonDown);
    event.x = x;
    event.y = y;
    Push(atMs, event);
}

void FakeShell::Release(uint32_t atMs, int32_t x, int32_t y)
{
    WindowEvent event = Make(WindowEventKind::ButtonUp);
    event.x = x;
    event.y = y;
    Push(atMs, event);
}

void FakeShell::Click(uint32_t atMs, int32_t x, int32_t y)
{
    Move(atMs, x, y);
    Press(atMs, x, y);
    Release(atMs, x, y);
}

void FakeShell::Quit(uint32_t atMs)
{
    Push(atMs, Make(WindowEventKind::Quit));
}

void FakeShell::Leave(uint32_t atMs)
{
    Push(atMs, Make(WindowEventKind::PointerLeft));
}

void FakeShell::Enter(uint32_t atMs)
{
    Push(atMs, Make(WindowEventKind::PointerEntered));
}

std::vector<uint32_t> RunLoggedMainLoop()
{
    // One file per process: ctest runs the tests side by side.
    const std::string path =
        testing::TempDir() + "/tolvane-ticks-" + std::to_string(getpid()) + ".txt";
    SetTestVariable("TOLVANE_TICK_LOG", path.c_str());
    RunMainLoop();
    UnsetTestVariable("TOLVANE_TICK_LOG");
    std::vector<uint32_t> ticks;
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        ADD_FAILURE() << "no tick log at " << path;
        return ticks;
    }
    unsigned ms = 0;
    unsigned long long micros = 0;
    long long presents = 0;
    while (std::fscanf(file, "%u %llu %lld", &ms, &micros, &presents) == 3) {
        ticks.push_back(ms);
    }
    std::fclose(file);
    std::remove(path.c_str());
    return ticks;
}

// The window layer.

bool NextWindowEvent(WindowEvent& event, int32_t timeoutMs)
{
    if (timeoutMs < 0 && g_waitsFail && static_cast<int32_t>(g_nowMs - g_waitsFailFromMs) >= 0) {
        if (++g_fakeFailedWaits < 1000) return false;
        event = Make(WindowEventKind::Quit);
        return true;
    }
    if (timeoutMs == 0) {
        ++g_fakePolls;
    } else if (timeoutMs > 0) {
        ++g_fakeTimedWaits;
        g_fakeWaitTimeouts.push_back(timeoutMs);
    }
    // Milliseconds until the next queued event and the flood's next one
    // arrive (signed, so that a script may cross the clock's wrap; 0 or
    // less: waiting already).
    constexpr int32_t Never = INT32_MAX;
    const int32_t queueDue =
        g_queue.empty() ? Never : static_cast<int32_t>(g_queue.front().atMs - g_nowMs);
    const int32_t floodDue = Flooding() ? 0 : FloodAhead();
    if (queueDue == Never && floodDue == Never) {
        if (timeoutMs < 0) {
            // Nothing would ever come: end the run instead of hanging.
            g_fakeStarved = true;
            event = Make(WindowEventKind::Quit);
            return true;
        }
        // A loop that runs on long after the script ended would not stop.
        if (g_nowMs - g_lastEventMs > 60000u) {
            g_fakeStarved = true;
            event = Make(WindowEventKind::Quit);
            return true;
        }
        g_nowMs += static_cast<uint32_t>(timeoutMs);
        SpinGuard(timeoutMs);
        return false;
    }
    const bool fromQueue = queueDue <= floodDue || queueDue <= 0;
    const int32_t dueIn = fromQueue ? queueDue : floodDue;
    const bool arrives = dueIn <= 0 || timeoutMs < 0 || (timeoutMs > 0 && dueIn <= timeoutMs);
    if (!arrives) {
        g_nowMs += static_cast<uint32_t>(timeoutMs);
        SpinGuard(timeoutMs);
        return false;
    }
    g_pollsThisMs = 0;
    if (dueIn > 0) {
        g_nowMs += static_cast<uint32_t>(dueIn);
    }
    if (fromQueue) {
        event = g_queue.front().event;
        g_queue.pop_front();
        if (event.kind == WindowEventKind::None && event.key == SignalMark) g_stopSignalled = true;
    } else {
        event = Make(WindowEventKind::PointerMove);
        event.x = 100 + g_fakeFloodTaken % 400;
        event.y = 300;
        ++g_fakeFloodTaken;
        if (++g_flood.takenThisMs == g_flood.perMs) {
            g_flood.takenThisMs = 0;
            ++g_nowMs;
        }
    }
    g_lastEventMs = g_nowMs;
    return true;
}

bool WaitWindowEventUntil(WindowEvent& event, uint32_t dueMs)
{
    const int32_t remaining = static_cast<int32_t>(dueMs - g_nowMs);
    if (remaining <= 0) {
        ++g_fakePolls;
        return false;
    }
    return NextWindowEvent(event, remaining);
}

uint32_t ClockMs()
{
    return g_nowMs;
}

bool StopSignalled()
{
    return g_stopSignalled;
}

const char* WindowLastError()
{
    return "cannot wait for events: the fake's queue is broken";
}

void ToggleFullscreen()
{
    g_fakeFullscreen = !g_fakeFullscreen;
    ++g_fakeFullscreenToggles;
}

void ShowGameInTitle(int32_t game)
{
    g_fakeTitleGame = game;
}

WindowShape GameWindowShape()
{
    return WindowShape{640, 480, false, false};
}

bool FastForwardHeld()
{
    return g_fakeFastForward;
}

uint64_t ClockMicros()
{
    return static_cast<uint64_t>(g_nowMs) * 1000u;
}

// The interface drawing.

bool UiStart(GfxDevice*)
{
    return !g_fakeUiStartFails;
}

void UiStop() {}

const char* UiLastError()
{
    return "no interface font (fake)";
}

void UiShowMenu(const UiMenuView&) {}

void UiShowAbout(const UiAboutView& view)
{
    g_fakeAboutShown = g_fakeAboutShown || view.open;
    if (view.open) g_fakeBoxTitle = view.title;
}

void UiShowHint(const UiHintView& view)
{
    g_fakeHint = view;
    g_fakeHintsShown.push_back(FakeHintShown{g_nowMs, view});
}

void UiRedraw()
{
    ++g_fakeRedraws;
}

int64_t UiPresentedFrames()
{
    return 0;
}
