// Numbered games on the one board.
#include "board/game.h"

#include <string>

#include "board/board.h"
#include "board/random.h"
#include "board/text_number.h"

// Starting a game replaces the whole board in one assignment, then seeds the random source before
// FillBoard draws from it. The highest number only rises in StartGame, so replaying an earlier
// game leaves the answer of NextGameNumber unchanged.
int32_t g_gameNumber = FirstGame;
int32_t g_highestGame = FirstGame;

void StartGame(int32_t number)
{
    const int32_t cursorX = g_board->cursorX;
    const int32_t cursorY = g_board->cursorY;
    *g_board = Board();
    g_board->cursorX = cursorX;
    g_board->cursorY = cursorY;
    SeedRandom(static_cast<uint32_t>(number));
    FillBoard(*g_board);
    g_gameNumber = number;
    if (number > g_highestGame) g_highestGame = number;
}

int32_t NextGameNumber()
{
    // At LastGame, adding one would overflow int32_t.
    return g_highestGame < LastGame ? g_highestGame + 1 : LastGame;
}

bool ParseGameNumber(const char* text, int32_t& number)
{
    const std::string word = text;
    int64_t value = 0;
    if (word.empty() || word[0] == '-' || !ParseDecimal(word, FirstGame, LastGame, value)) return false;
    number = static_cast<int32_t>(value);
    return true;
}
