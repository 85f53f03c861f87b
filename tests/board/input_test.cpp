// Pointer moves and button releases on the board.
#include <gtest/gtest.h>

#include "app/play/loop.h"
#include "board/input.h"
#include "app/play/tick.h"
#include "tests/support/test_support.h"

namespace {

void ReleaseAt(Board& board, int32_t x, int32_t y)
{
    OnPointerMove(board, x, y);
    OnButtonRelease(board);
}

int32_t CentreX(int32_t cell) { return 32 + (cell % 9) * 64 + 32; }
int32_t CentreY(int32_t cell) { return 48 + (cell / 9) * 64 + 32; }

}  // namespace

TEST(ButtonRelease, Outcomes)
{
    struct Case {
        const char* name;
        int32_t selectedBefore;
        int32_t x, y;
        bool swapAccepted;
        int32_t selectedAfter, previousAfter, scoreChange;
    } cases[] = {
        {"nothing selected, on a cell", -1, CentreX(20), CentreY(20), false, 20, -1, -3},
        {"on the selected cell again", 20, CentreX(20), CentreY(20), false, -1, -1, -3},
        {"on a neighbour: swap accepted", 20, CentreX(21), CentreY(21), true, 21, 20, -3},
        {"on a far cell: swap refused", 20, CentreX(40), CentreY(40), false, -1, -1, -3},
        {"indices one apart across rows", 8, CentreX(9), CentreY(9), false, -1, -1, -3},
        {"outside with a selection", 20, 5, 5, false, -1, -1, 0},
        {"outside with nothing selected", -1, 620, 300, false, -1, -1, 0},
        {"on the left edge", -1, 32, CentreY(0), false, -1, -1, 0},
        {"on the top edge", -1, CentreX(0), 48, false, -1, -1, 0},
        {"last column and row", -1, 32 + 575, 48 + 383, false, 53, -1, -3},
        {"cursor never moved", -1, -1, -1, false, -1, -1, 0},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        Board& board = fresh.board;
        board.selectedCell = c.selectedBefore;
        ReleaseAt(board, c.x, c.y);
        EXPECT_EQ(board.selectedCell, c.selectedAfter) << c.name;
        EXPECT_EQ(board.previousCell, c.previousAfter) << c.name;
        EXPECT_EQ(board.score, 10 + c.scoreChange) << c.name;
        EXPECT_EQ(board.phaseFrames, c.swapAccepted ? 30 : 0) << c.name;
        EXPECT_TRUE(board.inputLocked) << c.name;
    }
}

TEST(ButtonRelease, LockedReleaseChangesNothingButMovesStillCount)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    board.inputLocked = true;
    ReleaseAt(board, CentreX(5), CentreY(5));
    EXPECT_EQ(board.selectedCell, -1);
    EXPECT_EQ(board.score, 10);
    EXPECT_EQ(board.cursorX, CentreX(5));
}

TEST(ButtonRelease, DoubleClickSelectsThenDeselectsForSix)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    ReleaseAt(board, CentreX(7), CentreY(7));
    UpdateGame(board, TickSeconds);  // one tick at rest unlocks
    ReleaseAt(board, CentreX(7), CentreY(7));
    EXPECT_EQ(board.selectedCell, -1);
    EXPECT_EQ(board.score, 4);
}

TEST(ButtonRelease, PicksGoOnBelowZero)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    board.score = 1;
    ReleaseAt(board, CentreX(7), CentreY(7));
    EXPECT_EQ(board.score, -2);
    EXPECT_EQ(board.selectedCell, 7);
}
