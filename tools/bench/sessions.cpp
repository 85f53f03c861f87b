// Snapshots of game states for the benchmarks.
#include "tools/bench/sessions.h"

#include "board/input.h"
#include "board/random.h"
#include "render/graphics_objects.h"
#include "tools/sim/script.h"

namespace {

// The state right after InitD3D. Both snapshot functions go back to it first, so a benchmark's
// starting point doesn't depend on which ones ran before.
Snapshot g_start;

Snapshot Take()
{
    return Snapshot{*g_board, g_randomState};
}

}  // namespace

bool StartGame()
{
    if (!InitD3D(nullptr)) return false;
    g_start = Take();
    return true;
}

void Restore(const Snapshot& snapshot)
{
    *g_board = snapshot.board;
    // Goes back together with the board, so that a replayed phase draws the same random numbers as
    // the first time.
    g_randomState = snapshot.randomState;
}

Snapshot SnapshotAtRest()
{
    Restore(g_start);
    return Take();
}

Snapshot SnapshotInPhase(int32_t phase)
{
    Restore(g_start);
    Board& board = *g_board;
    SimClick(10);
    SimTick();
    SimClick(11);
    while (!(board.phase == phase && board.phaseFrames > 0)) SimTick();
    // Pointer off the board, so the frames differ only by the move.
    OnPointerMove(board, 620, 450);
    return Take();
}

void TickInPhase(benchmark::State& state, int32_t phase, void (*beforeTick)())
{
    const Snapshot snapshot = phase < 0 ? SnapshotAtRest() : SnapshotInPhase(phase);
    Restore(snapshot);
    for (auto _ : state) {
        if (beforeTick != nullptr) beforeTick();
        SimTick();
        // The phase is checked after the tick, so the tick that leaves it is still measured, and
        // so is this restore.
        if (phase >= 0 && g_board->phase != phase) Restore(snapshot);
    }
}
