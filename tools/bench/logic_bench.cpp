// Benchmarks of the game's own work: the board scans, the hint's search, and whole ticks with a
// back end that draws nothing.
#include <benchmark/benchmark.h>

#include "board/hint.h"
#include "tools/bench/sessions.h"

namespace {

void BM_FindLinks(benchmark::State& state)
{
    const Snapshot start = SnapshotAtRest();
    for (auto _ : state) {
        // FindLinks gets the same board each time round. The copy sits inside the timed loop, so
        // its cost is part of the result.
        Restore(start);
        benchmark::DoNotOptimize(g_board->FindLinks());
    }
}
BENCHMARK(BM_FindLinks);

void BM_MarkHoles(benchmark::State& state)
{
    const Snapshot start = SnapshotAtRest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(g_board->MarkHoles());
        // Makes the compiler treat the board's memory as read here, so stores made by MarkHoles
        // can't be dropped as unused.
        benchmark::ClobberMemory();
    }
    // The loop runs on whatever board the last call left, so the start state is put back once,
    // outside the timing.
    Restore(start);
}
BENCHMARK(BM_MarkHoles);

// The hint's search: every one of the board's 93 swaps tried on a copy.
void BM_FindHint(benchmark::State& state)
{
    const Snapshot start = SnapshotAtRest();
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindHint(*g_board));
    }
    Restore(start);
}
BENCHMARK(BM_FindHint);

void BM_TickLogic_Rest(benchmark::State& state) { TickInPhase(state, -1, nullptr); }
void BM_TickLogic_Vanish(benchmark::State& state) { TickInPhase(state, PhaseVanish, nullptr); }
void BM_TickLogic_Refill(benchmark::State& state) { TickInPhase(state, PhaseRefill, nullptr); }
BENCHMARK(BM_TickLogic_Rest);
BENCHMARK(BM_TickLogic_Vanish);
BENCHMARK(BM_TickLogic_Refill);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Has to come before the benchmarks run: they copy and restore the board it creates.
    if (!StartGame()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
