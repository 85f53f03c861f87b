// The hint's search: the best swap on small boards, its ties, a board where
// no swap links anything, and that asking changes nothing in the game.
#include <gtest/gtest.h>

#include <cstring>

#include "app/play/tick.h"
#include "board/board.h"
#include "board/hint.h"
#include "board/random.h"
#include "tests/support/test_support.h"

namespace {

// A board from six rows of nine tile codes, one character each: 0 to 9,
// then a to e for 10 to 14. Openings: 0 right, 1 left, 2 left and right,
// 3 down, 7 up, b up and down, e all four.
Board BoardOf(const char* const (&rows)[BoardRows])
{
    Board board;
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            const char c = rows[row][column];
            board.tiles[row][column] = c <= '9' ? c - '0' : c - 'a' + 10;
        }
    }
    return board;
}

bool SameBoard(const Board& a, const Board& b)
{
    return std::memcmp(&a, &b, sizeof(Board)) == 0;
}

}  // namespace

TEST(Hint, BestSwapOnSmallBoards)
{
    struct Case {
        const char* what;
        const char* rows[BoardRows];
        int32_t first, second, marked;
    } cases[] = {
        {"the one swap that makes a chain of three: 0 3 2 1 becomes 3 0 2 1",
         {"333333333", "333333333", "032133333", "333333333", "333333333", "333333333"}, 18, 19, 3},
        {"more tiles beat an earlier swap: a 2 brought up closes 0 2 _ 2 1 into five",
         {"032133333", "333333333", "333333333", "333333333", "023213333", "332333333"}, 38, 47, 5},
        {"a tie goes to the first cell in row-major order, not the first column",
         {"333330321", "333333333", "333333333", "032133333", "333333333", "333333333"}, 5, 6, 3},
        {"a tie from one cell goes to its right neighbour before the one below",
         {"333333333", "320133333", "031333333", "333333333", "333333333", "333333333"}, 10, 11, 3},
        {"a swap beside a group that links already counts the group too",
         {"333333333", "333333333", "032133333", "333333333", "333333021", "333333333"}, 18, 19, 6},
    };
    for (const Case& c : cases) {
        const Board board = BoardOf(c.rows);
        const HintSwap hint = FindHint(board);
        EXPECT_EQ(hint.first, c.first) << c.what;
        EXPECT_EQ(hint.second, c.second) << c.what;
        EXPECT_EQ(hint.marked, c.marked) << c.what;
    }
}

TEST(Hint, NoSwapLinksAnything)
{
    struct Case {
        const char* what;
        int32_t code;
    } cases[] = {
        {"every tile opens right only: nothing ever opens left", 0},
        {"every tile opens down only: nothing ever opens up", 3},
    };
    for (const Case& c : cases) {
        Board board;
        FillWith(board, c.code);
        const HintSwap hint = FindHint(board);
        EXPECT_EQ(hint.first, NoCell) << c.what;
        EXPECT_EQ(hint.second, NoCell) << c.what;
        EXPECT_EQ(hint.marked, 0) << c.what;
    }
    // Two lone pairs that a swap only moves about link nothing that vanishes.
    const Board pairs = BoardOf({"013333333", "333333333", "333333333", "333333333", "333333333", "333333301"});
    EXPECT_EQ(FindHint(pairs).first, NoCell);
}

// The hinted swap played on the game links exactly what the hint said, and
// no other swap links more: each one played through the swap rule and the
// phase machine, from the dealt board of game 1 and from a board at rest.
TEST(Hint, AgreesWithEverySwapPlayedOnTheGame)
{
    FreshBoard fresh;
    for (int32_t round = 0; round < 2; ++round) {
        if (round == 1) {
            // A move played to rest: the board has no links of its own now.
            ASSERT_TRUE(g_board->TrySwap(10, 11));
            for (int32_t tick = 0; tick < 100000 && !(AtRest(*g_board) && tick > 0); ++tick) {
                UpdateGame(*g_board, 0.016666668f);
            }
            ASSERT_TRUE(AtRest(*g_board));
        }
        const Board start = *g_board;
        const uint32_t randomState = g_randomState;
        const HintSwap hint = FindHint(start);
        ASSERT_GT(hint.marked, 0) << "round " << round;
        int32_t best = 0;
        for (int32_t cell = 0; cell < BoardCells; ++cell) {
            for (const int32_t other : {cell + 1, cell + BoardColumns}) {
                if (other >= BoardCells || (other == cell + 1 && other % BoardColumns == 0)) continue;
                *g_board = start;
                ASSERT_TRUE(g_board->TrySwap(cell, other));
                for (int32_t tick = 0; tick < SwapFrames; ++tick) UpdateGame(*g_board, 0.016666668f);
                const int32_t marked = g_board->phase == PhaseVanish ? g_board->phaseFrames - 1 : 0;
                if (cell == hint.first && other == hint.second) {
                    EXPECT_EQ(marked, hint.marked) << "round " << round;
                }
                EXPECT_LE(marked, hint.marked) << "round " << round << " swap " << cell << "," << other;
                if (marked > best) best = marked;
            }
        }
        EXPECT_EQ(best, hint.marked) << "round " << round;
        *g_board = start;
        g_randomState = randomState;
    }
}

TEST(Hint, AskingChangesNothing)
{
    FreshBoard fresh;
    g_board->selectedCell = 12;
    g_board->cursorX = 100;
    g_board->cursorY = 150;
    const Board before = *g_board;
    const uint32_t randomState = g_randomState;
    const HintSwap hint = FindHint(*g_board);
    EXPECT_GT(hint.marked, 0);
    EXPECT_TRUE(SameBoard(before, *g_board));
    EXPECT_EQ(g_randomState, randomState);
}
