// The fixed-step clock: at most one tick per idle pass, excess time dropped.
#include "app/loop.h"

#include "board/board.h"
#include "board/update.h"

double g_now = 0.0;
double g_lastTime = 0.0;
float g_frameDelta = 0.0f;
float g_tickAccumulator = 0.0f;

namespace {

float DeltaSeconds(uint32_t elapsedMs)
{
    return static_cast<float>(static_cast<double>(elapsedMs) * 0.001);
}

}  // namespace

bool IdlePass(uint32_t nowMs)
{
    g_now = static_cast<double>(nowMs);
    // Deliberate mend: the difference is taken in unsigned 32-bit
    // arithmetic so that the clock's wrap after 49.7 days is one ordinary
    // interval instead of a huge negative one.
    const uint32_t elapsedMs = nowMs - static_cast<uint32_t>(g_lastTime);
    g_frameDelta = DeltaSeconds(elapsedMs);
    g_lastTime = g_now;
    g_tickAccumulator = g_tickAccumulator + g_frameDelta;
    if (g_tickAccumulator >= TickSeconds) {
        UpdateGame(*g_board);
        g_tickAccumulator = 0.0f;
        return true;
    }
    return false;
}

int32_t MsUntilTick(uint32_t nowMs)
{
    const uint32_t elapsedMs = nowMs - static_cast<uint32_t>(g_lastTime);
    // A tick needs at most 17 ms from an empty accumulator; the sums are
    // the ones IdlePass makes, so the answer matches it to the millisecond.
    for (uint32_t wait = 0; wait <= 17; ++wait) {
        if (g_tickAccumulator + DeltaSeconds(elapsedMs + wait) >= TickSeconds) {
            return static_cast<int32_t>(wait);
        }
    }
    return 17;
}
