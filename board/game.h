// Numbered games: game N deals the board the start-up fill makes from the
// random state N, so a number always deals the same board and game 1 is
// the board every first start has.
#pragma once

#include <cstdint>

constexpr int32_t FirstGame = 1;
constexpr int32_t LastGame = 2147483647;

// The game on the board and the highest number played so far.
extern int32_t g_gameNumber;
extern int32_t g_highestGame;

// Starts game number (FirstGame to LastGame) on g_board from its start:
// a fresh board filled from the random state set to number. The pointer's
// position on the board is kept, as the pointer has not moved.
void StartGame(int32_t number);
// A game number as typed: decimal digits only, FirstGame to LastGame.
bool ParseGameNumber(const char* text, int32_t& number);
// The number New Game plays: the one after the highest played so far, or
// the highest itself once the numbers have run out.
int32_t NextGameNumber();
