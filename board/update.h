// The per-tick function: one frame, then the phase machine.
#pragma once

struct Board;

void UpdateGame(Board& board);
// Whether a tick would change nothing on the board: no phase is running, so
// the phase machine has nothing to end, the frame pass moves no tile, and
// input is already unlocked. What the tick still does is draw the frame.
bool AtRest(const Board& board);
