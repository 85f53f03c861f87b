// Pointer moves and left-button releases on the board.
#include "board/input.h"

#include "board/board.h"

// A release turns the last pointer position into a cell: the selected cell becomes the previous
// one, and two different cells ask the board for a swap. OnPointerMove must therefore run before
// the release it belongs to. Cells are numbered row by row, so dividing by BoardColumns gives the
// row and the remainder the column.
void OnPointerMove(Board& board, int32_t x, int32_t y)
{
    board.cursorX = x;
    board.cursorY = y;
}

int32_t CellUnderPoint(const Board& board, int32_t x, int32_t y)
{
    if (board.originX < x && x < board.originX + BoardColumns * CellSize && board.originY < y &&
        y < board.originY + BoardRows * CellSize) {
        return ((y - board.originY) / CellSize) * BoardColumns + (x - board.originX) / CellSize;
    }
    return NoCell;
}

int32_t CellCentreX(const Board& board, int32_t cell)
{
    return board.originX + (cell % BoardColumns) * CellSize + CellSize / 2;
}

int32_t CellCentreY(const Board& board, int32_t cell)
{
    return board.originY + (cell / BoardColumns) * CellSize + CellSize / 2;
}

void OnButtonRelease(Board& board)
{
    if (board.inputLocked) {
        return;
    }
    board.previousCell = board.selectedCell;
    // A release on the board's left or top edge counts as outside, like the
    // pointer highlight.
    const int32_t cell = CellUnderPoint(board, board.cursorX, board.cursorY);
    if (cell != NoCell) {
        board.selectedCell = cell;
        AddToScore(board, -3);
    }
    if (board.previousCell == board.selectedCell) {
        board.selectedCell = NoCell;
        board.previousCell = NoCell;
    } else if (board.previousCell > NoCell) {
        if (!board.TrySwap(board.previousCell, board.selectedCell)) {
            board.selectedCell = NoCell;
            board.previousCell = NoCell;
        }
    }
    board.inputLocked = true;
}
