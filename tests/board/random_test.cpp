// The random source and the start-up board it gives.
#include <gtest/gtest.h>

#include "board/random.h"
#include "tests/support/test_support.h"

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

// A value is bits 16 to 30 of the new state: the state's top bit never
// shows. Seeds picked so that the new state's top 16 bits are those given.
TEST(RandomSource, ValueIsBits16To30OfTheNewState)
{
    struct Case {
        uint32_t seed;
        uint32_t newStateTop16;
        int32_t value;
    } cases[] = {
        {0xA1639107u, 0xFFFF, 32767},
        {0x0CC89107u, 0x8000, 0},
        {0x21639107u, 0x7FFF, 32767},
        {0x8CC89107u, 0x0000, 0},
    };
    for (const Case& c : cases) {
        SeedRandom(c.seed);
        EXPECT_EQ(NextRandom(), c.value) << std::hex << c.seed;
        EXPECT_EQ(g_randomState >> 16, c.newStateTop16) << std::hex << c.seed;
    }
}

TEST(StartUpFill, GivesTheSameBoardAndStateEveryRun)
{
    for (int run = 0; run < 2; ++run) {
        FreshBoard fresh;
        for (int32_t row = 0; row < BoardRows; ++row) {
            for (int32_t column = 0; column < BoardColumns; ++column) {
                EXPECT_EQ(fresh.board.tiles[row][column], StartBoard[row][column])
                    << "row " << row << " column " << column;
            }
        }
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
    EXPECT_FALSE(board.cursorX > board.originX && board.cursorY > board.originY);
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            EXPECT_EQ(board.links[row][column], 0);
            EXPECT_EQ(board.marks[row][column], 0);
        }
    }
}
