// The board cell pass. Tiles vanish, fall and grow in only here, one frame
// at a time; the phase machine just switches phases when the counter runs low.
#include "render/cell_pass.h"

#include "board/board.h"
#include "board/random.h"
#include "render/draw_cell.h"

namespace {

// Whether the walk draws: a walk that does not still carries out the move.
bool g_drawing = true;

void DrawAt(const Board& board, int32_t row, int32_t column, float scale, int32_t band)
{
    if (!g_drawing) return;
    DrawSheetCell(board.originX + column * CellSize, board.originY + row * CellSize, scale,
                  board.tiles[row][column], band);
}

void VanishRule(Board& board, int32_t row, int32_t column)
{
    const int32_t cell = row * BoardColumns + column;
    const int32_t mark = board.marks[row][column];
    if (mark > 0 && board.activeCell < 0) {
        board.activeCell = cell;  // activation frame: not drawn
    } else if (mark > 0 && board.activeCell == cell) {
        DrawAt(board, row, column, static_cast<float>(mark / 10.0 + 1), BandMarked);
        board.marks[row][column] -= 1;
        if (board.marks[row][column] < 1) {
            board.tiles[row][column] = EmptyTile;
            board.activeCell = NoCell;
            board.phaseFrames -= 1;
            AddToScore(board, 1);
            board.marks[row][column] = 0;
        }
    } else if (mark > 0) {
        DrawAt(board, row, column, 1.0f, BandMarked);
    } else {
        DrawAt(board, row, column, 1.0f, BandResting);
    }
}

void FallRule(Board& board, int32_t row, int32_t column)
{
    if (board.tiles[row][column] == EmptyTile) {
        board.marks[row][column] = 0;
        // Copies from the bottom up so no tile is overwritten before it has moved. An empty row 3
        // takes row 2, then 2 takes 1 and 1 takes 0, leaving row 0 empty. Marks stay where they
        // are.
        for (int32_t k = 0; k < row; ++k) {
            board.tiles[row - k][column] = board.tiles[row - k - 1][column];
            board.tiles[row - k - 1][column] = EmptyTile;
        }
        // Also counts an empty cell in row 0, where the loop moves nothing.
        board.phaseFrames -= 1;
    }
    DrawAt(board, row, column, static_cast<float>((10 - board.marks[row][column]) / 10.0 + 0.1),
           BandMarked);
}

void RefillRule(Board& board, int32_t row, int32_t column)
{
    const int32_t cell = row * BoardColumns + column;
    const int32_t mark = board.marks[row][column];
    if (mark > 0 && board.activeCell < 0) {
        const int32_t seed = NextRandom() % 100;
        SeedRandom(static_cast<uint32_t>(seed));
        board.tiles[row][column] = NextRandom() % 15;
        board.activeCell = cell;  // activation frame: not drawn
    } else if (mark > 0 && board.activeCell == cell) {
        DrawAt(board, row, column, static_cast<float>((10 - mark) / 10.0 + 0.1), BandMarked);
        board.marks[row][column] -= 1;
        if (board.marks[row][column] < 1) {
            board.activeCell = NoCell;
            board.phaseFrames -= 1;
            AddToScore(board, 1);
        }
    } else if (mark > 0) {
        DrawAt(board, row, column, 1.0f, BandMarked);
    } else {
        DrawAt(board, row, column, 1.0f, BandResting);
    }
}

void WalkBoardCells(Board& board)
{
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            // No right or bottom bound: beyond the board the quotients match no cell.
            if (board.phaseFrames == 0 && board.cursorX > board.originX &&
                board.cursorY > board.originY &&
                (board.cursorX - board.originX) / CellSize == column &&
                (board.cursorY - board.originY) / CellSize == row) {
                DrawAt(board, row, column, 1.0f, BandHover);
            } else if (board.selectedCell / BoardColumns == row &&
                       board.selectedCell % BoardColumns == column) {
                // drawn as a swap overlay by the frame pass
            } else if (board.previousCell / BoardColumns == row &&
                       board.previousCell % BoardColumns == column) {
                // likewise
            } else if (board.phase == PhaseVanish) {
                VanishRule(board, row, column);
            } else if (board.phase == PhaseFall) {
                FallRule(board, row, column);
            } else if (board.phase == PhaseRefill) {
                RefillRule(board, row, column);
            } else {
                DrawAt(board, row, column, 1.0f, BandResting);
            }
        }
    }
}
}  // namespace

void DrawBoardCells()
{
    WalkBoardCells(*g_board);
}

void AdvanceBoardCells(Board& board)
{
    g_drawing = false;
    WalkBoardCells(board);
    g_drawing = true;
}
