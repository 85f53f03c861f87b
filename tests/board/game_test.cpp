// Numbered games: the board a number deals, the number New Game picks and
// the numbers the command line takes.
#include <gtest/gtest.h>

#include "board/game.h"
#include "board/random.h"
#include "tests/support/test_support.h"

TEST(NumberedGames, GameOneIsTheStartUpBoardAndANumberAlwaysDealsTheSame)
{
    FreshBoard fresh;
    g_board->score = -50;
    g_board->cursorX = 100;
    g_board->cursorY = 90;
    StartGame(1);
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            EXPECT_EQ(g_board->tiles[row][column], StartBoard[row][column]);
        }
    }
    EXPECT_EQ(g_randomState, 3772987475u);
    EXPECT_EQ(g_board->score, 10);
    EXPECT_EQ(g_board->selectedCell, NoCell);
    // The pointer has not moved: its position stays on the board.
    EXPECT_EQ(g_board->cursorX, 100);
    EXPECT_EQ(g_board->cursorY, 90);
    StartGame(2);
    EXPECT_EQ(g_board->tiles[0][0], 8);
    EXPECT_EQ(g_board->tiles[0][1], 6);
    EXPECT_EQ(g_randomState, 1922863372u);
    EXPECT_EQ(g_gameNumber, 2);
}

TEST(NumberedGames, NewGameIsTheOneAfterTheHighestPlayed)
{
    FreshBoard fresh;
    g_highestGame = 1;
    StartGame(9);
    StartGame(4);
    EXPECT_EQ(g_highestGame, 9);
    EXPECT_EQ(NextGameNumber(), 10);
    g_highestGame = LastGame;
    EXPECT_EQ(NextGameNumber(), LastGame);
    g_highestGame = 1;
    g_gameNumber = 1;
}

TEST(NumberedGames, NumbersAsTyped)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t number;
    };
    const Case cases[] = {
        {"1", true, 1},          {"2", true, 2},     {"2147483647", true, 2147483647},
        {"0", false, 0},         {"-1", false, 0},   {"2147483648", false, 0},
        {"99999999999", false, 0}, {"", false, 0},   {"7x", false, 0},
        {" 7", false, 0},        {"+7", false, 0},   {"0x10", false, 0},
        // The 11-digit cap is on the value's digits, not on leading zeros.
        {"000000000007", true, 7}, {"0000000000000002147483647", true, 2147483647},
        {"0000000000002147483648", false, 0}, {"000000000000", false, 0},
    };
    for (const Case& c : cases) {
        int32_t number = -5;
        EXPECT_EQ(ParseGameNumber(c.text, number), c.ok) << c.text;
        EXPECT_EQ(number, c.ok ? c.number : -5) << c.text;
    }
}
