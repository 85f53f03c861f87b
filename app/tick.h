// The per-tick function: one frame, then the phase machine.
#pragma once

struct Board;

// tickSeconds is the interval the tick ends, for the frame's HUD line.
void UpdateGame(Board& board, float tickSeconds);
// Whether a tick would change nothing on the board: no phase is running, so
// the phase machine has nothing to end, the frame pass moves no tile, and
// input is already unlocked. What the tick still does is draw the frame.
bool AtRest(const Board& board);
