// The one record of game state: the board's grids, selection, phase and score,
// with its three member operations, and the constants of the board's geometry.
#pragma once

#include <cstdint>

constexpr int32_t BoardRows = 6;
constexpr int32_t BoardColumns = 9;
constexpr int32_t BoardCells = BoardRows * BoardColumns;
constexpr int32_t CellSize = 64;
constexpr int32_t SwapFrames = 30;

// Phase numbers held in Board::phase.
constexpr int32_t PhaseIdle = 0;
constexpr int32_t PhaseSwap = 1;
constexpr int32_t PhaseVanish = 2;
constexpr int32_t PhaseFall = 3;
constexpr int32_t PhaseRefill = 4;

// Marks held in Board::marks.
constexpr int32_t MarkVanish = 7;
constexpr int32_t MarkHole = 15;

// Opening-mask bits (mask = tile code + 1); link sets use the same bits.
constexpr int32_t OpenUp = 8;
constexpr int32_t OpenDown = 4;
constexpr int32_t OpenLeft = 2;
constexpr int32_t OpenRight = 1;

constexpr int32_t EmptyTile = -1;
constexpr int32_t NoCell = -1;

struct Board {
    int32_t cursorX;
    int32_t cursorY;
    bool inputLocked;
    int32_t tiles[BoardRows][BoardColumns];
    int32_t links[BoardRows][BoardColumns];
    int32_t marks[BoardRows][BoardColumns];
    int32_t selectedCell;
    int32_t previousCell;
    int32_t activeCell;
    int32_t score;
    int32_t phase;
    int32_t originX;
    int32_t originY;
    int32_t phaseFrames;
    int32_t swapCols;
    int32_t swapRows;
    int32_t swapOffsetX;
    int32_t swapOffsetY;

    Board();

    // Exchanges the tiles of two orthogonal neighbours and starts the slide;
    // false (tiles untouched) for any other pair.
    bool TrySwap(int32_t first, int32_t second);
    // Marks with 7 every tile linked with two or more neighbours and every
    // tile linked to such a tile; returns how many were marked.
    int32_t FindLinks();
    // Marks every empty cell with 15; returns how many there are.
    int32_t MarkHoles();
};

// Adds points (negative for a cost) to the board's score, which stops at
// the ends of the 32-bit range instead of overflowing: a cascade that never
// ends (one can) would otherwise wrap it over after days.
void AddToScore(Board& board, int32_t points);

// The game's one board, created and filled at start-up. In a game that
// runs it lives until the process ends; a start-up that fails after
// creating it deletes it again.
extern Board* g_board;

// Creates the one board in g_board and gives it its start-up tiles.
void CreateBoard();
// Deletes it again, for a start-up that fails after creating it.
void DestroyBoard();
// The start-up fill: column by column, top to bottom, NextRandom() % 15.
void FillBoard(Board& board);
