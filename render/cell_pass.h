// The board cell pass: draws every board cell and, in the vanish, fall and
// refill phases, carries out the move one frame at a time.
#pragma once

struct Board;

void DrawBoardCells();
// The same walk over board, drawing nothing: the move goes on exactly as
// it does on screen.
void AdvanceBoardCells(Board& board);
