// The board's side of pointer input: moves set the cursor, a left-button
// release picks a cell and, with the cell picked before, asks for a swap.
#pragma once

#include <cstdint>

struct Board;

void OnPointerMove(Board& board, int32_t x, int32_t y);
void OnButtonRelease(Board& board);
