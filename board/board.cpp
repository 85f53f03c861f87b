// Construction of the board, the start-up fill, the swap rule and the
// score that stops at the ends of its range.
#include "board/board.h"

#include <cstdint>
#include <cstdlib>

#include "board/random.h"

Board* g_board = nullptr;

Board::Board()
    // The cursor starts outside the board so that neither the pointer
    // highlight nor a release before the first pointer move finds a cell.
    : cursorX(-1), cursorY(-1), inputLocked(false), tiles{}, links{}, marks{},
      selectedCell(NoCell), previousCell(NoCell),
      // The swap rule sets -1 before any phase reads it; starting at -1 keeps
      // the record fully defined from the start.
      activeCell(NoCell), score(10), phase(PhaseIdle), originX(32), originY(48),
      phaseFrames(0), swapCols(0), swapRows(0), swapOffsetX(0), swapOffsetY(0)
{
}

void FillBoard(Board& board)
{
    for (int32_t column = 0; column < BoardColumns; ++column) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            board.tiles[row][column] = NextRandom() % 15;
        }
    }
}

void CreateBoard()
{
    g_board = new Board();
    FillBoard(*g_board);
}

void DestroyBoard()
{
    delete g_board;
    g_board = nullptr;
}

bool Board::TrySwap(int32_t first, int32_t second)
{
    phaseFrames = SwapFrames;
    phase = PhaseSwap;
    activeCell = NoCell;
    swapCols = first % BoardColumns - second % BoardColumns;
    swapRows = first / BoardColumns - second / BoardColumns;
    swapOffsetX = swapCols * CellSize;
    swapOffsetY = swapRows * CellSize;
    if (std::abs(swapCols) + std::abs(swapRows) > 1) {
        phaseFrames = 0;
        swapCols = 0;
        swapRows = 0;
        swapOffsetX = 0;
        swapOffsetY = 0;
        return false;
    }
    int32_t& a = tiles[first / BoardColumns][first % BoardColumns];
    int32_t& b = tiles[second / BoardColumns][second % BoardColumns];
    const int32_t kept = a;
    a = b;
    b = kept;
    return true;
}

void AddToScore(Board& board, int32_t points)
{
    if (points > 0 && board.score > INT32_MAX - points) {
        board.score = INT32_MAX;
    } else if (points < 0 && board.score < INT32_MIN - points) {
        board.score = INT32_MIN;
    } else {
        board.score += points;
    }
}
