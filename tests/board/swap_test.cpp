// The swap rule.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

TEST(TrySwap, AcceptsOrthogonalNeighboursOnlyAndSetsTheSlide)
{
    struct Case {
        const char* name;
        int32_t first, second;
        bool accepted;
        int32_t swapCols, swapRows, offsetX, offsetY;
    } cases[] = {
        {"right neighbour", 10, 11, true, -1, 0, -64, 0},
        {"upper neighbour", 20, 11, true, 0, 1, 0, 64},
        {"left neighbour", 11, 10, true, 1, 0, 64, 0},
        {"lower neighbour", 11, 20, true, 0, -1, 0, -64},
        {"indices one apart across rows", 8, 9, false, 0, 0, 0, 0},
        {"diagonal", 10, 20, false, 0, 0, 0, 0},
        {"two columns apart", 10, 12, false, 0, 0, 0, 0},
        {"the same cell: distance 0", 10, 10, true, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        Board& board = fresh.board;
        board.activeCell = 5;
        const int32_t before[2] = {board.tiles[c.first / 9][c.first % 9],
                                   board.tiles[c.second / 9][c.second % 9]};
        EXPECT_EQ(board.TrySwap(c.first, c.second), c.accepted) << c.name;
        EXPECT_EQ(board.phase, PhaseSwap) << c.name;
        EXPECT_EQ(board.phaseFrames, c.accepted ? 30 : 0) << c.name;
        EXPECT_EQ(board.activeCell, -1) << c.name;
        EXPECT_EQ(board.swapCols, c.swapCols) << c.name;
        EXPECT_EQ(board.swapRows, c.swapRows) << c.name;
        EXPECT_EQ(board.swapOffsetX, c.offsetX) << c.name;
        EXPECT_EQ(board.swapOffsetY, c.offsetY) << c.name;
        const bool exchanged = c.accepted && c.first != c.second;
        EXPECT_EQ(board.tiles[c.first / 9][c.first % 9], exchanged ? before[1] : before[0]) << c.name;
        EXPECT_EQ(board.tiles[c.second / 9][c.second % 9], exchanged ? before[0] : before[1]) << c.name;
        EXPECT_EQ(board.selectedCell, -1) << c.name;
        EXPECT_EQ(board.score, 10) << c.name;
    }
}
