// Reading and running tolvane-sim scripts.
#include "tools/sim/script.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "app/play/loop.h"
#include "app/play/options.h"
#include "app/say/quote.h"
#include "board/board.h"
#include "board/game.h"
#include "board/hint.h"
#include "board/input.h"
#include "board/random.h"
#include "board/saved_game.h"
#include "app/play/tick.h"
#include "render/frame.h"
#include "render/graphics_objects.h"

namespace {

// Running count that dump prints as "tick". SimFrame adds what RunFrameTicks returns and SimTick
// adds one. Nothing resets it, so it keeps growing across new and load.
int64_t g_simTicks = 0;

// Carriage return counts as a blank, so scripts with CRLF line ends parse the same. There is no
// quoting, so a file name in a script cannot contain a space.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring i to the end with start equal to it; the test keeps that from
        // adding an empty word.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// A decimal integer with an optional sign, within [low, high].
bool ParseNumber(const std::string& word, int64_t low, int64_t high, int32_t& value)
{
    size_t i = 0;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) ++i;
    // Refuses an empty word or a bare sign. The limit of 12 digits keeps strtoll from overflowing,
    // but leading zeros count too, so 0000000000005 with its 13 digits is refused.
    if (i == word.size() || word.size() - i > 12) return false;
    for (size_t k = i; k < word.size(); ++k) {
        if (word[k] < '0' || word[k] > '9') return false;
    }
    const long long parsed = std::strtoll(word.c_str(), nullptr, 10);
    if (parsed < low || parsed > high) return false;
    // Loses nothing as long as callers pass bounds that fit in int32_t, as all of them here do. On
    // failure value is left as it was.
    value = static_cast<int32_t>(parsed);
    return true;
}

// Both conditions must hold: no frames left in the phase, and input open again. The settle command
// runs frames until this is true.
bool Settled(const Board& board)
{
    return board.phaseFrames < 1 && !board.inputLocked;
}

// Writes a JSON array of rows, such as [[1,2],[3,4]] for a two by two grid.
void PrintGrid(std::FILE* out, const int32_t (&grid)[BoardRows][BoardColumns])
{
    std::fputc('[', out);
    for (int32_t row = 0; row < BoardRows; ++row) {
        std::fputs(row == 0 ? "[" : ",[", out);
        for (int32_t column = 0; column < BoardColumns; ++column) {
            std::fprintf(out, column == 0 ? "%d" : ",%d", grid[row][column]);
        }
        std::fputc(']', out);
    }
    std::fputc(']', out);
}

void PrintJsonString(std::FILE* out, const char* text)
{
    std::fputc('"', out);
    for (const char* p = text; *p != '\0'; ++p) {
        // Where char is signed, a byte above 0x7f would otherwise be negative, fall under 0x20 and
        // be escaped as a control byte.
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '"' || c == '\\') {
            std::fputc('\\', out);
            std::fputc(c, out);
        } else if (c < 0x20) {
            std::fprintf(out, "\\u%04x", c);
        } else {
            std::fputc(c, out);
        }
    }
    std::fputc('"', out);
}

// Writes one JSON object on one line, so a reader can take the output line by line. Write errors
// are not reported here; RunScript checks the stream after the call.
void Dump(std::FILE* out)
{
    const Board& b = *g_board;
    std::fprintf(out, "{\"tick\":%lld,\"tiles\":", static_cast<long long>(g_simTicks));
    PrintGrid(out, b.tiles);
    std::fputs(",\"marks\":", out);
    PrintGrid(out, b.marks);
    std::fprintf(out,
                 ",\"score\":%d,\"phase\":%d,\"phaseFrames\":%d,\"activeCell\":%d,"
                 "\"selectedCell\":%d,\"previousCell\":%d,\"inputLocked\":%s,"
                 "\"swapOffsetX\":%d,\"swapOffsetY\":%d,\"randomState\":%u,\"game\":%d,\"hud\":",
                 b.score, b.phase, b.phaseFrames, b.activeCell, b.selectedCell, b.previousCell,
                 b.inputLocked ? "true" : "false", b.swapOffsetX, b.swapOffsetY, g_randomState, g_gameNumber);
    PrintJsonString(out, g_hudText);
    std::fputs("}\n", out);
}

// The hint the game would show now, as one line of JSON: the two cells and
// how many tiles the swap links; no cells when no swap links anything, and
// null while a move plays out, as the game waits for the board to rest.
void PrintHint(std::FILE* out)
{
    const Board& board = *g_board;
    if (!Settled(board)) {
        std::fputs("{\"hint\":null,\"marked\":0}\n", out);
        return;
    }
    const HintSwap hint = FindHint(board);
    if (hint.first == NoCell) {
        std::fputs("{\"hint\":[],\"marked\":0}\n", out);
    } else {
        std::fprintf(out, "{\"hint\":[%d,%d],\"marked\":%d}\n", hint.first, hint.second, hint.marked);
    }
}

// The kept game's text in a file, for save and load.
bool SaveTo(const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << FormatSavedGame(CurrentGame());
    // Closing before the test matters, because buffered text may only reach the disk now. A failed
    // open also leaves the fail bit set, so the one test covers opening, writing and closing.
    file.close();
    return !file.fail();
}

bool LoadFrom(const std::string& path, std::string& reason)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    // True when the open failed. An empty file gets past it, since inserting nothing sets the fail
    // bit of text and not of file, and is then judged by ParseSavedGame.
    if (!file) {
        reason = "cannot be read";
        return false;
    }
    // Parsed into a local first, so ResumeGame is not reached when the text is refused.
    SavedGame saved{Board(), 0, 0, 0};
    if (!ParseSavedGame(text.str(), saved, reason)) return false;
    ResumeGame(saved);
    return true;
}

// The error number comes in as an argument, so it is read before fprintf can change errno. The
// result is the exit value RunScript passes on.
int OutputLost(std::FILE* err, int error)
{
    std::fprintf(err, "tolvane-sim: cannot write the output: %s\n", std::strerror(error));
    return 1;
}

}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error)
{
    commands.clear();
    int32_t lineNumber = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (end == text.size() && line.empty()) break;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> words = SplitWords(line);
        if (words.empty()) continue;

        auto fail = [&](const std::string& reason) {
            error = "line " + std::to_string(lineNumber) + ": " + reason;
            commands.clear();
            return false;
        };
        const std::string& name = words[0];
        const size_t args = words.size() - 1;
        ScriptCommand command{ScriptOp::Release, lineNumber, 0, 0, {}};
        if (name == "move") {
            if (args != 2) return fail("move takes two numbers: move X Y");
            if (!ParseNumber(words[1], INT32_MIN, INT32_MAX, command.a) ||
                !ParseNumber(words[2], INT32_MIN, INT32_MAX, command.b)) {
                return fail("move takes two whole numbers: move X Y");
            }
            command.op = ScriptOp::Move;
        } else if (name == "release" || name == "settle" || name == "dump" || name == "hint") {
            if (args != 0) return fail(name + " takes no argument");
            command.op = name == "release"  ? ScriptOp::Release
                         : name == "settle" ? ScriptOp::Settle
                         : name == "hint"   ? ScriptOp::Hint
                                            : ScriptOp::Dump;
        } else if (name == "click") {
            if (args != 1) return fail("click takes one cell index: click CELL");
            if (!ParseNumber(words[1], 0, BoardCells - 1, command.a)) {
                return fail("cell '" + QuoteInput(words[1]) + "' is not a cell index from 0 to 53");
            }
            command.op = ScriptOp::Click;
        } else if (name == "tick") {
            if (args > 1) return fail("tick takes at most one count: tick [N]");
            command.a = 1;
            if (args == 1 && !ParseNumber(words[1], 0, MaxTickCount, command.a)) {
                return fail("tick count '" + QuoteInput(words[1]) + "' is not a whole number from 0 to " +
                            std::to_string(MaxTickCount));
            }
            command.op = ScriptOp::Tick;
        } else if (name == "new") {
            if (args > 1) return fail("new takes at most one game number: new [N]");
            command.a = 0;
            if (args == 1 && !ParseNumber(words[1], FirstGame, LastGame, command.a)) {
                return fail("game '" + QuoteInput(words[1]) + "' is not a number from 1 to 2147483647");
            }
            command.op = ScriptOp::NewGame;
        } else if (name == "fast") {
            if (args != 1 || (words[1] != "on" && words[1] != "off")) return fail("fast takes on or off");
            command.a = words[1] == "on" ? 1 : 0;
            command.op = ScriptOp::Fast;
        } else if (name == "speed") {
            if (args != 1 || !ParseSpeed(words[1].c_str(), command.a)) return fail("speed takes normal, fast or instant");
            command.op = ScriptOp::Speed;
        } else if (name == "save" || name == "load") {
            if (args != 1) return fail(name + " takes one file name: " + name + " FILE");
            command.op = name == "save" ? ScriptOp::Save : ScriptOp::Load;
            command.path = words[1];
        } else if (name == "frame") {
            if (args != 1) return fail("frame takes one file name: frame FILE");
            command.op = ScriptOp::Frame;
            command.path = words[1];
        } else {
            return fail("unknown command '" + QuoteInput(name) + "'");
        }
        commands.push_back(command);
    }
    return true;
}

int RunScript(const std::vector<ScriptCommand>& commands, std::FILE* out, std::FILE* err)
{
    Board& board = *g_board;
    for (const ScriptCommand& command : commands) {
        switch (command.op) {
        case ScriptOp::Move:
            OnPointerMove(board, command.a, command.b);
            break;
        case ScriptOp::Release:
            OnButtonRelease(board);
            break;
        case ScriptOp::Click:
            SimClick(command.a);
            break;
        case ScriptOp::Tick:
            for (int32_t i = 0; i < command.a; ++i) SimFrame();
            break;
        case ScriptOp::Settle: {
            int32_t ran = 0;
            while (!Settled(board)) {
                if (ran == SettleLimit) {
                    std::fprintf(err, "tolvane-sim: line %d: the board did not settle within %d ticks\n",
                                 command.line, SettleLimit);
                    return 1;
                }
                SimFrame();
                ++ran;
            }
            break;
        }
        case ScriptOp::Dump:
            Dump(out);
            if (std::ferror(out)) return OutputLost(err, errno);
            break;
        case ScriptOp::NewGame:
            StartGame(command.a > 0 ? command.a : NextGameNumber());
            break;
        case ScriptOp::Fast:
            g_fastForward = command.a != 0;
            break;
        case ScriptOp::Speed:
            g_options.speed = command.a;
            break;
        case ScriptOp::Hint:
            PrintHint(out);
            if (std::ferror(out)) return OutputLost(err, errno);
            break;
        case ScriptOp::Save:
            if (!SaveTo(command.path)) {
                std::fprintf(err, "tolvane-sim: line %d: cannot write the game to '%s'\n", command.line,
                             QuoteInput(command.path).c_str());
                return 2;
            }
            break;
        case ScriptOp::Load: {
            std::string reason;
            if (!LoadFrom(command.path, reason)) {
                std::fprintf(err, "tolvane-sim: line %d: cannot load a game from '%s': %s\n", command.line,
                             QuoteInput(command.path).c_str(), reason.c_str());
                return 2;
            }
            break;
        }
        case ScriptOp::Frame:
            if (!GfxWriteFrame(g_device, command.path.c_str())) {
                std::fprintf(err, "tolvane-sim: line %d: cannot write frame '%s': %s\n", command.line,
                             QuoteInput(command.path).c_str(), GfxLastError());
                return 2;
            }
            break;
        }
    }
    if (std::fflush(out) != 0 || std::ferror(out)) return OutputLost(err, errno);
    return 0;
}

void SimFrame()
{
    g_simTicks += RunFrameTicks(TickSeconds);
}

// Calls UpdateGame directly instead of going through RunFrameTicks, so each call counts exactly
// one tick.
void SimTick()
{
    UpdateGame(*g_board, TickSeconds);
    ++g_simTicks;
}

void SimClick(int32_t cell)
{
    Board& board = *g_board;
    // The move has to come first, because the release is given no position of its own. The cell is
    // not checked here; ParseScript limits it for scripts, and other callers must keep to the
    // range themselves.
    OnPointerMove(board, CellCentreX(board, cell), CellCentreY(board, cell));
    OnButtonRelease(board);
}
