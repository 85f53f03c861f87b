// The random source and the start-up board it gives.
#include <gtest/gtest.h>

#include "board/random.h"
#include "tests/test_support.h"

// Pins the random source to known values and states, then checks the board built from it.
// SeedRandom sets the state, NextRandom advances it and returns part of it, and g_randomState
// shows the whole. Equal tiles and an equal final state after the start-up fill show that the
// start is repeatable.
TEST(RandomSource, FirstValuesAfterProgramLoadAndReseeds)
{
    SeedRandom(1);
    const int32_t expected[] = {16838, 5758, 10113, 17515, 31051, 5627};
    for (int32_t value : expected) EXPECT_EQ(NextRandom(), value);
    SeedRandom(0);
    EXPECT_EQ(NextRandom(), 0);
    SeedRandom(1);
    EXPECT_EQ(NextRandom(), 16838);
}

TEST(RandomSource, ValuesStayWithin15Bits)
{
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 100000; ++i) {
        const int32_t value = NextRandom();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(StartUpFill, GivesTheSameBoardAndStateEveryRun)
{
    // The second run begins with the state the first left behind, so it passes only if a
    // FreshBoard sets the random source again.
    for (int run = 0; run < 2; ++run) {
        FreshBoard fresh;
        for (int32_t row = 0; row < BoardRows; ++row) {
            for (int32_t column = 0; column < BoardColumns; ++column) {
                EXPECT_EQ(fresh.board.tiles[row][column], StartBoard[row][column])
                    << "row " << row << " column " << column;
            }
        }
        // A draw too many could leave the tiles right; the final state would still show it.
        EXPECT_EQ(g_randomState, 3772987475u);
    }
}

TEST(NewBoard, StartsAtRestWithNoSelectionAndTheCursorOffTheBoard)
{
    const Board board;
    EXPECT_EQ(board.selectedCell, -1);
    EXPECT_EQ(board.previousCell, -1);
    EXPECT_EQ(board.phase, PhaseIdle);
    EXPECT_EQ(board.phaseFrames, 0);
    EXPECT_EQ(board.score, 10);
    EXPECT_FALSE(board.inputLocked);
    EXPECT_EQ(board.originX, 32);
    EXPECT_EQ(board.originY, 48);
    // One coordinate at or before the origin is enough to be off the board.
    EXPECT_FALSE(board.cursorX > board.originX && board.cursorY > board.originY);
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            EXPECT_EQ(board.links[row][column], 0);
            EXPECT_EQ(board.marks[row][column], 0);
        }
    }
}
