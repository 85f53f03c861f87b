// The fixed-step clock of the main loop, kept apart from the window so
// tests can drive it with a fake millisecond clock.
#pragma once

#include <cstdint>

constexpr float TickSeconds = 0.016666668f;
// The clock counts whole milliseconds, so ticks on time lie this far apart.
constexpr uint32_t TickMs = 17;

// While fast-forward is held, or at Fast speed, a frame runs this many ticks.
constexpr int32_t FastForwardTicks = 4;
// At Instant speed a frame runs the ticks of a whole move, up to this many:
// a cascade that never ends (there are such) goes on in the next frame, a
// frame about every 0.15 s, so that the window still answers meanwhile.
// The longest first move of a game takes some 3,200 ticks.
constexpr int32_t InstantTickLimit = 100000;

extern double g_now;
extern double g_lastTime;
extern float g_frameDelta;
extern float g_tickAccumulator;
// Shift or the right button is held: each frame runs FastForwardTicks
// ticks instead of one.
extern bool g_fastForward;
// When set, called after every tick of a frame, once the tick is done: the
// shell reads from it what the tick changed (its sound), tolvane-sim
// leaves it unset.
extern void (*g_afterTick)();

// The ticks of one frame: one, or FastForwardTicks while fast-forward is
// held or the speed is Fast, or at Instant as many as it takes the move to
// come to rest, only the last one's frame presented; every one of them a
// whole tick in order, each ending the interval tickSeconds (so the HUD
// keeps showing the rate of ticks on the schedule). A frame stops early
// once a tick has found the board at rest, where further ticks would
// change nothing. Returns the ticks run.
int32_t RunFrameTicks(float tickSeconds);

// One idle pass of the main loop at the clock reading nowMs: gathers the
// interval since the previous pass and runs one tick when 1/60 s has
// gathered. Returns true when it ticked.
bool IdlePass(uint32_t nowMs);
// Milliseconds from the clock reading nowMs until an idle pass would tick,
// by the same single-precision sums as IdlePass; 0 when one would now.
int32_t MsUntilTick(uint32_t nowMs);
// Starts the fixed step again at the clock reading nowMs after the loop
// stood still at rest. When a tick would be due by now, the time that
// passed is not gathered: the next idle pass ticks at once, with the
// interval of a tick on time. Sooner than that the schedule goes on.
void RestartClock(uint32_t nowMs);
// Whether the frame the last tick drew is the one every further tick on
// time would draw, with nothing on the board changing: the board is at
// rest and the HUD's frame rate read as on a tick on time.
bool FrameAtRest();
