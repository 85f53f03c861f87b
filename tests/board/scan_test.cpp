// Link detection and hole marking.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

TEST(FindLinks, StartBoardLinkSetsAndEighteenMarks)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    const int32_t expectedLinks[BoardRows][BoardColumns] = {
        {0, 1, 2, 0, 5, 2, 4, 1, 2}, {0, 0, 1, 7, 10, 4, 8, 4, 0}, {4, 1, 6, 12, 1, 15, 2, 8, 0},
        {9, 2, 9, 10, 4, 8, 4, 0, 0}, {0, 1, 2, 0, 8, 0, 8, 0, 4}, {1, 2, 0, 0, 0, 0, 0, 0, 8},
    };
    const int32_t expectedMarks[BoardRows][BoardColumns] = {
        {0, 0, 0, 0, 7, 7, 0, 0, 0}, {0, 0, 7, 7, 7, 7, 0, 0, 0}, {7, 7, 7, 7, 7, 7, 7, 0, 0},
        {7, 7, 7, 7, 0, 7, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(board.FindLinks(), 18);
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            EXPECT_EQ(board.links[row][column], expectedLinks[row][column]) << row << "," << column;
            EXPECT_EQ(board.marks[row][column], expectedMarks[row][column]) << row << "," << column;
        }
    }
    // Emptying the marked cells leaves exactly those 18 as holes.
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            if (expectedMarks[row][column] == 7) board.tiles[row][column] = EmptyTile;
        }
    }
    EXPECT_EQ(board.MarkHoles(), 18);
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            EXPECT_EQ(board.marks[row][column], expectedMarks[row][column] == 7 ? 15 : 0);
            EXPECT_EQ(board.links[row][column], 0);
        }
    }
}

TEST(FindLinks, UniformBoards)
{
    struct Case {
        const char* name;
        int32_t code;
        int32_t marked;
    } cases[] = {
        {"all four openings: every cell, corners too", 14, 54},
        {"left and right: six chains, ends through their neighbours", 2, 54},
        {"right only: nothing opens left, no link", 0, 0},
        {"up and down: nine columns", 11, 54},
        {"down only: nothing opens up", 3, 0},
    };
    for (const Case& c : cases) {
        Board board;
        FillWith(board, c.code);
        EXPECT_EQ(board.FindLinks(), c.marked) << c.name;
    }
}

TEST(FindLinks, PairsAndChains)
{
    Board board;
    FillWith(board, 3);  // down only: links with nothing on a board of its own kind
    // A pair linked only with each other: right-only then left-only.
    board.tiles[0][0] = 0;
    board.tiles[0][1] = 1;
    // A chain of three: right, left+right, left.
    board.tiles[2][3] = 0;
    board.tiles[2][4] = 2;
    board.tiles[2][5] = 1;
    EXPECT_EQ(board.FindLinks(), 3);
    EXPECT_EQ(board.marks[0][0], 0);
    EXPECT_EQ(board.marks[0][1], 0);
    EXPECT_EQ(board.links[0][0], OpenRight);
    EXPECT_EQ(board.marks[2][3], 7);
    EXPECT_EQ(board.marks[2][4], 7);
    EXPECT_EQ(board.marks[2][5], 7);
}

TEST(FindLinks, OpeningsTowardEmptyCellsAndEdgesLinkNothing)
{
    Board board;
    FillWith(board, 14);
    for (int32_t column = 0; column < BoardColumns; ++column) board.tiles[1][column] = EmptyTile;
    // Row 0 links only sideways now; rows 2..5 still form a block.
    board.FindLinks();
    EXPECT_EQ(board.links[0][0], OpenRight);
    EXPECT_EQ(board.links[0][4], OpenLeft | OpenRight);
    EXPECT_EQ(board.links[2][0], OpenDown | OpenRight);
    EXPECT_EQ(board.links[1][3], 0);
    EXPECT_EQ(board.marks[1][3], 0);
}

TEST(MarkHoles, FullBoardClearsOldMarksAndCountsNothing)
{
    FreshBoard fresh;
    fresh.board.FindLinks();
    EXPECT_EQ(fresh.board.MarkHoles(), 0);
    for (const auto& row : fresh.board.marks) {
        for (int32_t mark : row) EXPECT_EQ(mark, 0);
    }
}
