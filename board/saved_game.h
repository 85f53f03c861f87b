// The kept game as text: the whole state of a game in progress, so that the
// next start carries on exactly where this one stood, mid-move included.
// A small versioned file of "name value" lines and three grids that a
// person can read; reading checks every field.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"

constexpr int32_t SavedGameVersion = 1;

struct SavedGame {
    Board board;           // the pointer's position is not part of it
    uint32_t randomState;
    int32_t game;          // FirstGame to LastGame
    int32_t highestGame;   // game to LastGame
};

// The game now on g_board, with the random state and the game numbers.
SavedGame CurrentGame();
// Puts a read game on g_board, keeping the pointer's position.
void ResumeGame(const SavedGame& saved);

std::string FormatSavedGame(const SavedGame& saved);
// False with reason (one line, no path) when the text is not a whole
// saved game of this version or holds a state no game can be in; saved is
// left alone then.
bool ParseSavedGame(const std::string& text, SavedGame& saved, std::string& reason);
