// The per-tick function: one frame, then the phase machine.
#pragma once

#include <cstdint>

#include "board/board.h"

// The most ticks one round of a move takes, from the swap's first tick to
// the tick that ends the refill: the slide, every cell of the board
// vanishing, the fall and every cell growing in. A cascade is one round
// after another and need not end: the refill's random source can come back
// to the tiles that vanished.
constexpr int32_t LongestRoundTicks =
    SwapFrames + (MarkVanish * BoardCells + 1) + 1 + (MarkHole * BoardCells + 1);

// tickSeconds is the interval the tick ends, for the frame's HUD line.
void UpdateGame(Board& board, float tickSeconds);
// The same tick on board without drawing anything: the move goes on as on
// screen, with the random source as it stands.
void AdvanceGame(Board& board);
// Whether a tick would change nothing on the board: no phase is running, so
// the phase machine has nothing to end, the frame pass moves no tile, and
// input is already unlocked. What the tick still does is draw the frame.
bool AtRest(const Board& board);
// Plays a copy of board forward without input, from the random state
// randomState, until its round ends: at rest, or with the tiles the refill
// grew in linked for the next round. False when that takes longer than the
// longest round or leaves an empty cell. The random source is left as it
// was.
bool RoundEndsWhole(const Board& board, uint32_t randomState);
