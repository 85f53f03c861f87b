// The phase machine. The frame pass does the work of each phase (vanishing,
// falling, refilling); this only ends a phase when its counter has run down
// to 1 and starts the next with the counts of the scans.
#include "app/play/tick.h"

#include "board/board.h"
#include "board/random.h"
#include "render/cell_pass.h"
#include "render/frame.h"

namespace {

void RecomputeSwapOffsets(Board& board)
{
    board.swapOffsetX = ((board.swapCols * CellSize) / SwapFrames) * board.phaseFrames;
    board.swapOffsetY = ((board.swapRows * CellSize) / SwapFrames) * board.phaseFrames;
}

// The phase machine's step after the frame pass.
void EndPhases(Board& board)
{
    if (board.phaseFrames < 1) {
        board.inputLocked = false;
        return;
    }
    switch (board.phase) {
    case PhaseSwap:
        board.phaseFrames -= 1;
        RecomputeSwapOffsets(board);
        if (board.phaseFrames == 0) {
            board.previousCell = NoCell;
            board.selectedCell = NoCell;
            const int32_t marked = board.FindLinks();
            if (marked > 0) {
                board.phaseFrames = marked + 1;
                board.phase = PhaseVanish;
            } else {
                board.phase = PhaseIdle;
            }
        }
        break;
    case PhaseVanish:
        if (board.phaseFrames == 1) {
            board.phaseFrames = board.MarkHoles() + 1;
            board.phase = PhaseFall;
        }
        break;
    case PhaseFall:
        if (board.phaseFrames == 1) {
            board.phaseFrames = board.MarkHoles() + 1;
            board.phase = PhaseRefill;
        }
        break;
    case PhaseRefill:
        if (board.phaseFrames == 1) {
            const int32_t marked = board.FindLinks();
            if (marked > 0) {
                board.phaseFrames = marked + 1;
                board.phase = PhaseVanish;
            } else {
                board.phaseFrames = 0;
                board.phase = PhaseIdle;
            }
        }
        break;
    default:
        break;
    }
}

}  // namespace

void UpdateGame(Board& board, float tickSeconds)
{
    Render(tickSeconds);
    EndPhases(board);
}

void AdvanceGame(Board& board)
{
    AdvanceBoardCells(board);
    EndPhases(board);
}

bool RoundEndsWhole(const Board& board, uint32_t randomState)
{
    const uint32_t keptState = g_randomState;
    g_randomState = randomState;
    Board copy = board;
    bool ended = false;
    for (int32_t tick = 0; tick < LongestRoundTicks && !ended; ++tick) {
        const int32_t phase = copy.phase;
        AdvanceGame(copy);
        ended = copy.phaseFrames < 1 || (phase == PhaseRefill && copy.phase == PhaseVanish);
    }
    g_randomState = keptState;
    if (!ended || copy.phaseFrames < 0) return false;
    for (const auto& row : copy.tiles) {
        for (int32_t tile : row) {
            if (tile == EmptyTile) return false;
        }
    }
    return true;
}

bool AtRest(const Board& board)
{
    // A refused swap leaves PhaseSwap behind with no frames to run; the
    // cell pass draws that like an idle board. In the other phases it
    // works on the marks whatever the counter says.
    return board.phaseFrames < 1 && !board.inputLocked &&
           (board.phase == PhaseIdle || board.phase == PhaseSwap);
}
