// The game in progress and the best scores kept between runs, in
// $XDG_DATA_HOME/tolvane/ (by default ~/.local/share/tolvane/): "game" is
// saved at exit and after each move once the board is at rest again,
// "scores" whenever a move's end raises them. A missing file is a first
// start; a damaged one is one warning line and is set aside as game.bad
// or scores.bad, never deleted; a save that fails is one warning and
// leaves the file saved before whole. Two games may run on one folder:
// saves are made under a lock, the scores merged with what the other
// saved, the highest game played only growing.
#pragma once

#include <cstdio>
#include <string>

#include "platform/files/files.h"

// The folder from the environment's values: XDG_DATA_HOME/tolvane when it
// is an absolute path, else HOME/.local/share/tolvane (on Windows
// %APPDATA%\Tolvane); empty when neither gives one.
std::string KeptFolder(const UserEnvironment& environment);

// Reads the kept game and the scores from folder and resumes the game
// (game 1 when there is none or it is damaged), warnings on warn.
void LoadKept(const std::string& folder, std::FILE* warn);
// Saves the game on the board now. Warns on warn once for a run of
// failures.
void SaveKeptGame(std::FILE* warn);
// After every tick: when a move has just come to rest, notes its score
// for the game and saves the game, and the scores when they changed.
void KeepAfterTick(std::FILE* warn);
// Before a frame runs its ticks: notes a move under way, which a frame at
// Instant speed takes from its start to rest before KeepAfterTick sees it.
void KeepBeforeFrame();
// Starts game number from its start (New Game, Restart, --game N); the
// kept game is replaced by it once it stands on the board.
void PlayGame(int32_t number, std::FILE* warn);
// Today's date as YYYY-MM-DD, for the scores.
std::string Today();
