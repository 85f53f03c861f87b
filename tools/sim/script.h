// The scripted-session language of tolvane-sim: reading a script, and
// running it on the game through the same tick and input functions as the
// window does.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class ScriptOp { Move, Release, Click, Tick, Settle, Dump, Frame, NewGame, Fast, Speed, Hint, Save, Load };

struct ScriptCommand {
    ScriptOp op;
    int32_t line;
    int32_t a;         // move: x; click: cell; tick: count; new: game (0: the next); fast: on; speed: Speed
    int32_t b;         // move: y
    std::string path;  // frame, save, load: file
};

constexpr int32_t MaxTickCount = 10000000;
constexpr int32_t SettleLimit = 100000;

// Reads the whole script. On a bad line returns false with error set to
// "line N: reason".
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error);

// Runs the commands on g_board, printing dumps to out. Returns 0 when all
// ran, 1 when a settle did not settle or out could not be written, 2 when a
// frame could not be written; the reason goes to err with the program's
// prefix.
int RunScript(const std::vector<ScriptCommand>& commands, std::FILE* out, std::FILE* err);

// One frame of the script: a tick, or FastForwardTicks of them while fast
// is on, as the window runs them.
void SimFrame();

// The two steps every scripted session is made of, for the tools and tests
// that play the game without a window: one tick as if exactly 1/60 s had
// gathered, and a pointer move to the centre of a cell (0 to 53) followed
// by a left-button release, both on g_board.
void SimTick();
void SimClick(int32_t cell);
