// The fixed-step clock: at most one tick per idle pass, excess time dropped.
#include "app/play/loop.h"

#include <cstring>

#include "app/play/options.h"
#include "app/play/tick.h"
#include "board/board.h"
#include "render/frame.h"

double g_now = 0.0;
double g_lastTime = 0.0;
float g_frameDelta = 0.0f;
float g_tickAccumulator = 0.0f;
bool g_fastForward = false;
void (*g_afterTick)() = nullptr;

namespace {

float DeltaSeconds(uint32_t elapsedMs)
{
    return static_cast<float>(static_cast<double>(elapsedMs) * 0.001);
}

}  // namespace

bool IdlePass(uint32_t nowMs)
{
    g_now = static_cast<double>(nowMs);
    // The difference is taken in unsigned 32-bit
    // arithmetic so that the clock's wrap after 49.7 days is one ordinary
    // interval instead of a huge negative one.
    const uint32_t elapsedMs = nowMs - static_cast<uint32_t>(g_lastTime);
    g_frameDelta = DeltaSeconds(elapsedMs);
    g_lastTime = g_now;
    g_tickAccumulator = g_tickAccumulator + g_frameDelta;
    if (g_tickAccumulator >= TickSeconds) {
        RunFrameTicks(g_tickAccumulator);
        g_tickAccumulator = 0.0f;
        return true;
    }
    return false;
}

int32_t RunFrameTicks(float tickSeconds)
{
    g_frameChoices.showFrameRate = g_options.frameRate;
    const bool instant = g_options.speed == SpeedInstant;
    const int32_t ticks = instant                                           ? InstantTickLimit
                          : (g_fastForward || g_options.speed == SpeedFast) ? FastForwardTicks
                                                                            : 1;
    // At once, every tick of the move runs as it would at any speed, but
    // only the frame of the last one reaches the screen.
    g_frameChoices.present = !instant;
    int32_t ran = 0;
    while (ran < ticks) {
        UpdateGame(*g_board, tickSeconds);
        if (g_afterTick != nullptr) g_afterTick();
        ++ran;
        if (AtRest(*g_board)) break;
    }
    if (instant) {
        g_frameChoices.present = true;
        PresentFrame();
    }
    return ran;
}

int32_t MsUntilTick(uint32_t nowMs)
{
    const uint32_t elapsedMs = nowMs - static_cast<uint32_t>(g_lastTime);
    // A tick needs at most 17 ms from an empty accumulator; the sums are
    // the ones IdlePass makes, so the answer matches it to the millisecond.
    for (uint32_t wait = 0; wait <= TickMs; ++wait) {
        if (g_tickAccumulator + DeltaSeconds(elapsedMs + wait) >= TickSeconds) {
            return static_cast<int32_t>(wait);
        }
    }
    return static_cast<int32_t>(TickMs);
}

void RestartClock(uint32_t nowMs)
{
    // Woken within a tick of the last one, the schedule just goes on: a
    // stream of events does not make the ticks come sooner.
    if (MsUntilTick(nowMs) > 0) {
        return;
    }
    g_lastTime = static_cast<double>(nowMs - TickMs);
    g_tickAccumulator = 0.0f;
}

bool FrameAtRest()
{
    if (!AtRest(*g_board)) {
        return false;
    }
    // The HUD is all of the frame that depends on more than the board: its
    // frame rate comes from the interval the tick ended. A late tick, or the
    // first one after the menu or the About box, reads differently from
    // the ticks on time that would follow it.
    char steady[sizeof g_hudText];
    FormatHud(steady, sizeof steady, g_board->score, DeltaSeconds(TickMs));
    return std::strcmp(steady, g_hudText) == 0;
}
