// Pointer moves and left-button releases on the board.
#include "board/input.h"

#include "board/board.h"

void OnPointerMove(Board& board, int32_t x, int32_t y)
{
    board.cursorX = x;
    board.cursorY = y;
}

void OnButtonRelease(Board& board)
{
    if (board.inputLocked) {
        return;
    }
    board.previousCell = board.selectedCell;
    // Strict on all four sides: a release on the board's left or top edge
    // counts as outside, like the pointer highlight.
    if (board.originX < board.cursorX && board.cursorX < board.originX + BoardColumns * CellSize &&
        board.originY < board.cursorY && board.cursorY < board.originY + BoardRows * CellSize) {
        board.selectedCell = ((board.cursorY - board.originY) / CellSize) * BoardColumns +
                             (board.cursorX - board.originX) / CellSize;
        board.score -= 3;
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
