// The fixed-step clock: at most one tick per idle pass, excess time dropped.
#include "app/loop.h"

#include "board/board.h"
#include "board/update.h"

double g_now = 0.0;
double g_lastTime = 0.0;
float g_frameDelta = 0.0f;
float g_tickAccumulator = 0.0f;

bool IdlePass(uint32_t nowMs)
{
    g_now = static_cast<double>(nowMs);
    // The difference is taken in unsigned 32-bit arithmetic so that the
    // clock's wrap after 49.7 days is one ordinary interval.
    const uint32_t elapsedMs = nowMs - static_cast<uint32_t>(g_lastTime);
    g_frameDelta = static_cast<float>(static_cast<double>(elapsedMs) * 0.001);
    g_lastTime = g_now;
    g_tickAccumulator = g_tickAccumulator + g_frameDelta;
    if (g_tickAccumulator >= TickSeconds) {
        UpdateGame(*g_board);
        g_tickAccumulator = 0.0f;
        return true;
    }
    return false;
}
