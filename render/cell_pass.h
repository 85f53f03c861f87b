// The board cell pass: draws every board cell and, in the vanish, fall and
// refill phases, carries out the move one frame at a time.
#pragma once

void DrawBoardCells();
