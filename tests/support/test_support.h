// Shared helpers for the core tests: a fresh board in g_board, the start-up
// board, and decoding recorded drawing calls into board-cell terms.
#pragma once

#include <cstdint>
#include <vector>

#include "board/board.h"

// One DrawCell call as the recording back end saw it.
struct CellDraw {
    int32_t destX;
    int32_t destY;
    float scale;
    int32_t code;  // -1 for the empty region
    int32_t band;
};

// The DrawCell calls of the last recorded frame, in call order.
std::vector<CellDraw> RecordedCellDraws();

// The cell index a draw at scale-1 destination lands on, for board cells.
int32_t CellOf(const CellDraw& draw);

// A board filled with one code everywhere.
void FillWith(Board& board, int32_t code);

// Makes g_board point at a freshly constructed, start-up-filled board with
// the random source back at its program-load state.
struct FreshBoard {
    Board board;
    FreshBoard();
    ~FreshBoard();
};

extern const int32_t StartBoard[BoardRows][BoardColumns];
