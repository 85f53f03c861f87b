// Benchmarks of whole ticks on the offscreen SDL renderer, at rest, during a
// vanish and during a refill, beside the floor: a clear plus 54 plain 64 by
// 64 blended copies from the same sheet on the same kind of renderer, with no
// game logic. Run in a folder holding tile.pdn (and its larger sheets, for
// --scale N).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <SDL_image.h>

#include "platform/gfx/gfx.h"
#include "render/graphics_objects.h"
#include "tools/bench/sessions.h"

namespace {

// Forces the next frame out although it is the same as the last.
void ForceDraw()
{
    GfxInvalidate(g_device);
}

void BM_Tick_Rest(benchmark::State& state) { TickInPhase(state, -1, nullptr); }
void BM_Tick_RestDrawn(benchmark::State& state) { TickInPhase(state, -1, ForceDraw); }
void BM_Tick_Vanish(benchmark::State& state) { TickInPhase(state, PhaseVanish, nullptr); }
void BM_Tick_Refill(benchmark::State& state) { TickInPhase(state, PhaseRefill, nullptr); }
BENCHMARK(BM_Tick_Rest);
BENCHMARK(BM_Tick_RestDrawn);
BENCHMARK(BM_Tick_Vanish);
BENCHMARK(BM_Tick_Refill);

void BM_Floor(benchmark::State& state)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 460, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    // The same sheet as a plain blended texture.
    SDL_Surface* pixels = IMG_Load("tile.pdn");
    if (pixels == nullptr) {
        state.SkipWithError("cannot read tile.pdn");
        return;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 0x59, 0x87, 0xB2, 0xFF);
        SDL_RenderClear(renderer);
        for (int32_t cell = 0; cell < 54; ++cell) {
            const SDL_Rect source{(cell % 10) * 64, (cell / 10 % 2) * 64, 64, 64};
            const SDL_Rect dest{32 + (cell % 9) * 64, 48 + (cell / 9) * 64, 64, 64};
            SDL_RenderCopy(renderer, texture, &source, &dest);
        }
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(pixels);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_Floor);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // --scale N draws the frames at N times the size, as tolvane-sim's does.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0) GfxSetOffscreenScale(std::atoi(argv[i + 1]), 1);
    }
    if (!StartGame()) {
        std::fprintf(stderr, "tolvane-bench-frame: %s\n", GfxLastError());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Cleanup();
    return 0;
}
