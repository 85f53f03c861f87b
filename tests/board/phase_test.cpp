// The phase machine: a move tick by tick.
#include <gtest/gtest.h>

#include "app/play/loop.h"
#include "app/play/tick.h"
#include "tests/support/test_support.h"

namespace {

// A board with no links anywhere (right-only tiles), except where a test
// puts some.
struct QuietBoard : FreshBoard {
    QuietBoard() { FillWith(board, 0); }
};

}  // namespace

TEST(PhaseMachine, SwapOffsetsStepByTwoPixelsToZero)
{
    for (int32_t direction : {1, -1}) {
        QuietBoard fresh;
        Board& board = fresh.board;
        const int32_t first = direction == 1 ? 11 : 10;
        ASSERT_TRUE(board.TrySwap(first, first == 11 ? 10 : 11));
        ASSERT_EQ(board.swapCols, direction);
        std::vector<int32_t> seen{board.swapOffsetX};
        for (int tick = 0; tick < 30; ++tick) {
            UpdateGame(board, TickSeconds);
            seen.push_back(board.swapOffsetX);
            EXPECT_EQ(board.swapOffsetY, 0);
        }
        std::vector<int32_t> expected{64 * direction};
        for (int32_t frames = 29; frames >= 0; --frames) expected.push_back(2 * frames * direction);
        EXPECT_EQ(seen, expected);
    }
}

TEST(PhaseMachine, SwapWithoutLinksEndsIdleAndUnlocksOneTickLater)
{
    QuietBoard fresh;
    Board& board = fresh.board;
    board.selectedCell = 11;
    board.previousCell = 10;
    board.inputLocked = true;
    ASSERT_TRUE(board.TrySwap(10, 11));
    for (int tick = 0; tick < 30; ++tick) UpdateGame(board, TickSeconds);
    EXPECT_EQ(board.phase, PhaseIdle);
    EXPECT_EQ(board.phaseFrames, 0);
    EXPECT_EQ(board.selectedCell, -1);
    EXPECT_EQ(board.previousCell, -1);
    EXPECT_TRUE(board.inputLocked);
    UpdateGame(board, TickSeconds);
    EXPECT_FALSE(board.inputLocked);
}

TEST(PhaseMachine, SwapThatLinksFiveTilesEntersVanishWithSixFrames)
{
    QuietBoard fresh;
    Board& board = fresh.board;
    // Row 3: right, left+right, left+right, left+right, left after the swap;
    // the last is swapped in from below.
    board.tiles[3][0] = 0;
    board.tiles[3][1] = 2;
    board.tiles[3][2] = 2;
    board.tiles[3][3] = 2;
    board.tiles[4][4] = 1;
    ASSERT_TRUE(board.TrySwap(40, 31));
    for (int tick = 0; tick < 30; ++tick) UpdateGame(board, TickSeconds);
    EXPECT_EQ(board.phase, PhaseVanish);
    EXPECT_EQ(board.phaseFrames, 6);
}

TEST(PhaseMachine, VanishEndsOnlyWhenTheCounterReachesOne)
{
    QuietBoard fresh;
    Board& board = fresh.board;
    board.phase = PhaseVanish;
    board.phaseFrames = 4;
    board.activeCell = -1;
    board.marks[0][3] = 7;
    board.marks[1][3] = 7;
    board.marks[5][5] = 7;
    UpdateGame(board, TickSeconds);  // activation frame: nothing removed
    EXPECT_EQ(board.phase, PhaseVanish);
    EXPECT_EQ(board.phaseFrames, 4);
    for (int tick = 0; tick < 20; ++tick) UpdateGame(board, TickSeconds);
    EXPECT_EQ(board.phase, PhaseVanish);
    EXPECT_EQ(board.phaseFrames, 2);
    UpdateGame(board, TickSeconds);  // frame 22 removes the last tile
    EXPECT_EQ(board.phase, PhaseFall);
    EXPECT_EQ(board.phaseFrames, 4);
    UpdateGame(board, TickSeconds);  // the fall takes one tick
    EXPECT_EQ(board.phase, PhaseRefill);
    EXPECT_EQ(board.phaseFrames, 4);
    EXPECT_EQ(board.marks[0][3], 15);
    EXPECT_EQ(board.marks[1][3], 15);
    EXPECT_EQ(board.marks[0][5], 15);
}

TEST(PhaseMachine, RefillThatLinksGoesOnWithoutRestAndWithInputLocked)
{
    QuietBoard fresh;
    Board& board = fresh.board;
    // A chain of three waits in row 5; the link scan after the refill finds
    // it whatever grows into the hole.
    board.tiles[5][0] = 0;
    board.tiles[5][1] = 2;
    board.tiles[5][2] = 1;
    board.tiles[0][4] = EmptyTile;
    board.phase = PhaseRefill;
    board.phaseFrames = board.MarkHoles() + 1;
    board.inputLocked = true;
    for (int tick = 0; tick < 16; ++tick) UpdateGame(board, TickSeconds);
    EXPECT_EQ(board.phase, PhaseVanish);
    // The chain's three tiles are marked (the tile grown into the hole
    // links to none): three, and one to end the phase.
    EXPECT_EQ(board.phaseFrames, 4);
    EXPECT_TRUE(board.inputLocked);
}

TEST(PhaseMachine, RefusedSwapIsRestAndOnlyClearsTheLock)
{
    QuietBoard fresh;
    Board& board = fresh.board;
    board.inputLocked = true;
    ASSERT_FALSE(board.TrySwap(8, 9));
    UpdateGame(board, TickSeconds);
    EXPECT_FALSE(board.inputLocked);
    EXPECT_EQ(board.phase, PhaseSwap);
    EXPECT_EQ(board.phaseFrames, 0);
}
