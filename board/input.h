// The board's side of pointer input: moves set the cursor, a left-button
// release picks a cell and, with the cell picked before, asks for a swap.
#pragma once

#include <cstdint>

struct Board;

void OnPointerMove(Board& board, int32_t x, int32_t y);
// The cell under the point (x, y) of the client area, NoCell when the point
// is not over the board. Strict on all four sides: a point on the board's
// left or top edge counts as outside.
int32_t CellUnderPoint(const Board& board, int32_t x, int32_t y);
// A cell's centre in the client area.
int32_t CellCentreX(const Board& board, int32_t cell);
int32_t CellCentreY(const Board& board, int32_t cell);
void OnButtonRelease(Board& board);
