// The fixed-step clock of the main loop, kept apart from the window so
// tests can drive it with a fake millisecond clock.
#pragma once

#include <cstdint>

constexpr float TickSeconds = 0.016666668f;

extern double g_now;
extern double g_lastTime;
extern float g_frameDelta;
extern float g_tickAccumulator;

// One idle pass of the main loop at the clock reading nowMs: gathers the
// interval since the previous pass and runs one tick when 1/60 s has
// gathered. Returns true when it ticked.
bool IdlePass(uint32_t nowMs);
// Milliseconds from the clock reading nowMs until an idle pass would tick,
// by the same single-precision sums as IdlePass; 0 when one would now.
int32_t MsUntilTick(uint32_t nowMs);
