// Snapshots of game states for the benchmarks.
#include "tools/bench/sessions.h"

#include "app/loop.h"
#include "board/input.h"
#include "board/random.h"
#include "board/update.h"
#include "render/graphics_objects.h"

namespace {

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
    g_randomState = snapshot.randomState;
}

void BenchTick()
{
    g_tickAccumulator = TickSeconds;
    UpdateGame(*g_board);
    g_tickAccumulator = 0.0f;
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
    auto click = [&board](int32_t cell) {
        OnPointerMove(board, board.originX + (cell % 9) * CellSize + 32,
                      board.originY + (cell / 9) * CellSize + 32);
        OnButtonRelease(board);
    };
    click(10);
    BenchTick();
    click(11);
    while (!(board.phase == phase && board.phaseFrames > 0)) BenchTick();
    // Pointer off the board, so the frames differ only by the move.
    OnPointerMove(board, 620, 450);
    return Take();
}
