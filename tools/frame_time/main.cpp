// tolvane-frame-time: the time of one tick's frame (cell pass, overlays,
// HUD, present) on the offscreen SDL renderer, as medians over the board at
// rest and over a whole move. Run it in a folder holding tile.pdn.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "board/board.h"
#include "platform/gfx/gfx.h"
#include "render/graphics_objects.h"
#include "tools/sim/script.h"

namespace {

// One tick, its frame drawn and presented even when unchanged unless
// skipping is allowed; returns its time in microseconds.
double TimedTick(bool allowSkip)
{
    if (!allowSkip) GfxInvalidate(g_device);
    const auto start = std::chrono::steady_clock::now();
    SimTick();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

void Report(const char* what, std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const size_t n = times.size();
    std::printf("%-34s %6zu ticks  median %8.1f us  p90 %8.1f us  max %8.1f us\n", what, n, times[n / 2],
                times[n * 9 / 10], times[n - 1]);
}

}  // namespace

int main()
{
    if (!InitD3D(nullptr)) {
        std::fprintf(stderr, "tolvane-frame-time: %s\n", GfxLastError());
        return 1;
    }
    for (int32_t i = 0; i < 100; ++i) TimedTick(false);

    std::vector<double> rest;
    for (int32_t i = 0; i < 3000; ++i) rest.push_back(TimedTick(false));
    Report("at rest, every frame drawn", rest);

    std::vector<double> skipped;
    for (int32_t i = 0; i < 3000; ++i) skipped.push_back(TimedTick(true));
    Report("at rest, unchanged frames skipped", skipped);

    std::vector<double> move;
    SimClick(10);
    move.push_back(TimedTick(false));
    SimClick(11);
    do {
        move.push_back(TimedTick(false));
    } while (g_board->phaseFrames > 0 || g_board->inputLocked);
    Report("one whole move with its cascades", move);

    Cleanup();
    return 0;
}
