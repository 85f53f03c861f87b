// A scripted stand-in for the window layer and the interface drawing, so
// the main loop and the About box run in tests on a fake millisecond clock:
// events are queued with the clock reading at which they arrive, and
// waiting moves the clock on.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/shell_view/shell_view.h"
#include "platform/window/window.h"

struct FakeShell {
    FakeShell(uint32_t startMs);
    ~FakeShell();

    void Key(uint32_t atMs, int32_t key, int32_t mods = 0);  // down and up
    void KeyDown(uint32_t atMs, int32_t key, int32_t mods = 0, bool repeat = false);
    void KeyUp(uint32_t atMs, int32_t key, int32_t mods = 0);
    void Move(uint32_t atMs, int32_t x, int32_t y);  // window pixels
    void Press(uint32_t atMs, int32_t x, int32_t y);
    void Release(uint32_t atMs, int32_t x, int32_t y);
    void Click(uint32_t atMs, int32_t x, int32_t y);  // move, press, release
    void Quit(uint32_t atMs);
    void Leave(uint32_t atMs);  // the pointer leaves the window
    void Enter(uint32_t atMs);  // and comes back
    void Push(uint32_t atMs, const WindowEvent& event);
    // From fromMs until untilMs a pointer move over the client area is
    // always waiting, whatever is taken: a queue that never empties. Taking
    // one costs the loop 1/perMs of a millisecond. Events queued for that
    // time still arrive, in their order, ahead of the flood's.
    void Flood(uint32_t fromMs, uint32_t untilMs, int32_t perMs);
    // A stop signal: from then on StopSignalled() says so, and a wait
    // returns an event of no meaning (as if the signal's wake-up had come
    // as such), so only the loop's own check can end the game.
    void Signal(uint32_t atMs);
    // From then on every wait without timeout fails.
    void FailWaits(uint32_t atMs);
};

// What the fake window layer and drawing were asked for.
extern int32_t g_fakePolls;      // looks that did not wait
extern int32_t g_fakeTimedWaits;  // waits with a timeout
extern std::vector<int32_t> g_fakeWaitTimeouts;
extern int32_t g_fakeRedraws;
extern bool g_fakeAboutShown;  // the About box was drawn open at some point
extern UiHintView g_fakeHint;   // the hint as last shown
// Every hint shown, with the clock reading it was shown at.
struct FakeHintShown {
    uint32_t atMs;
    UiHintView view;
};
extern std::vector<FakeHintShown> g_fakeHintsShown;
extern const char* g_fakeBoxTitle;  // the caption of the box last drawn open
extern int32_t g_fakeTitleGame;     // the game the window's title was last given
extern bool g_fakeFastForward;      // what FastForwardHeld answers
// The window's fullscreen state as the shell toggled it, and how often.
extern bool g_fakeFullscreen;
extern int32_t g_fakeFullscreenToggles;
// Set when a wait without timeout found no event left: the loop would hang.
extern bool g_fakeStarved;
// How many of the flood's events the loop has taken.
extern int32_t g_fakeFloodTaken;
// UiStart fails while this is set, saying "no interface font (fake)".
extern bool g_fakeUiStartFails;
// Waits without timeout that failed; after 1000 the fake ends the run with
// a Quit, as a loop that keeps waiting on a broken queue would spin.
extern int32_t g_fakeFailedWaits;

uint32_t FakeNowMs();

// Runs the main loop through the tick log and returns the clock reading of
// every tick it ran.
std::vector<uint32_t> RunLoggedMainLoop();
