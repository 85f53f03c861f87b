// What the player hears of a tick, told apart from what the tick (and the
// input before it) changed on the board: a pick, a swap, a cascade
// beginning, tiles vanishing and growing in, the score crossing to
// GAMEOVER and back. Pure functions on copies of the board's fields, so the
// game logic and the frame pass know nothing of sound.
#pragma once

#include <cstdint>

#include "board/board.h"

// The fields the cues are read from.
struct SoundView {
    int32_t phase;
    int32_t phaseFrames;
    int32_t score;
    int32_t selectedCell;
    int32_t tiles[BoardCells];
};

SoundView ViewForSound(const Board& board);

struct SoundCues {
    bool pick;          // at rest, the selection changed and no swap started
    bool swap;          // an accepted swap started its slide
    bool cascade;       // a vanish phase began (the first of a move, or one more)
    int32_t vanished;   // tiles that vanished
    int32_t grown;      // new tiles that started growing in
    bool gameOver;      // the score went from above 0 to 0 or below
    bool recovered;     // and from 0 or below to above 0
};

// The cues between the board as it was after one tick and as it is after
// the next; the input handled between them (a click, a swap started) is
// part of the difference.
SoundCues CuesBetween(const SoundView& before, const SoundView& after);
