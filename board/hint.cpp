// The hint's search over every swap of two neighbours.
#include "board/hint.h"

#include "board/board.h"

namespace {

// The tiles the link scan marks once the two cells have swapped their
// tiles; trial is the caller's copy and is swapped back afterwards.
int32_t MarkedAfterSwap(Board& trial, int32_t first, int32_t second)
{
    int32_t& a = trial.tiles[first / BoardColumns][first % BoardColumns];
    int32_t& b = trial.tiles[second / BoardColumns][second % BoardColumns];
    int32_t kept = a;
    a = b;
    b = kept;
    const int32_t marked = trial.FindLinks();
    kept = a;
    a = b;
    b = kept;
    return marked;
}

}  // namespace

HintSwap FindHint(const Board& board)
{
    Board trial = board;
    HintSwap best{NoCell, NoCell, 0};
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        // Each pair once, from its lower cell: the right neighbour (the
        // lower second cell) first, then the one below.
        const int32_t right = cell % BoardColumns < BoardColumns - 1 ? cell + 1 : NoCell;
        const int32_t below = cell / BoardColumns < BoardRows - 1 ? cell + BoardColumns : NoCell;
        const int32_t others[2] = {right, below};
        for (const int32_t other : others) {
            if (other == NoCell) continue;
            const int32_t marked = MarkedAfterSwap(trial, cell, other);
            if (marked > best.marked) best = HintSwap{cell, other, marked};
        }
    }
    return best;
}
