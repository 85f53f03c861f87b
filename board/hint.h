// The hint: the swap that links the most tiles on the board as it stands,
// found on a copy, so that asking for it changes nothing in the game.
#pragma once

#include <cstdint>

struct Board;

// A swap of two neighbouring cells, first < second; both NoCell when no
// swap makes a link. marked is how many tiles the swap's first link scan
// marks.
struct HintSwap {
    int32_t first;
    int32_t second;
    int32_t marked;
};

// Tries every swap of two neighbours on a copy of board: the one whose link
// scan, run as at the end of the slide, marks the most tiles. Ties go to
// the lower first cell, then the lower second (its right neighbour before
// the one below). Reads nothing but the tiles and touches no global.
HintSwap FindHint(const Board& board);
