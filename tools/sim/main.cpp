// tolvane-sim: runs the game headless from a script (a file named as the one
// argument, or standard input) and prints the state on request; with
// --scale N its frames are drawn at N times the size, as a window at that
// scale draws them, and --game N starts game N.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/say/quote.h"
#include "board/game.h"
#include "platform/files/files.h"
#include "platform/gfx/gfx.h"
#include "render/graphics_objects.h"
#include "tolvane_version.h"
#include "tools/sim/script.h"

namespace {

// The whole of file into text; false, with errno saying why, on a read
// error (a folder opens but cannot be read).
bool ReadAll(std::FILE* file, std::string& text)
{
    // Read in blocks of 64 KiB; text grows by the bytes really got, so zero bytes and a short last
    // block come through intact.
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    // An empty file is a success with empty text.
    return !std::ferror(file);
}

const char* const SimHelp =
    "Usage: tolvane-sim [--scale N] [--game N] [SCRIPT]\n"
    "       tolvane-sim --help | --version\n"
    "\n"
    "Runs the game headless from SCRIPT (standard input without one), each\n"
    "tick as if exactly 1/60 s had gathered. One command a line; # starts a\n"
    "comment:\n"
    "  move X Y      a pointer move to client pixel (X, Y)\n"
    "  release       a left-button release\n"
    "  click CELL    move to the centre of cell CELL (0 to 53), then release\n"
    "  tick [N]      N ticks, default 1\n"
    "  settle        ticks until the board is at rest and input unlocked\n"
    "  dump          prints the state as one line of JSON\n"
    "  frame FILE    writes the frame of the last tick as a PNG\n"
    "  new [N]       starts game N; without N the one after the highest played\n"
    "  fast on|off   fast-forward: a tick is a frame of four ticks, stopping at rest\n"
    "  speed normal|fast|instant\n"
    "                the animation speed: a tick is a frame of one tick, of four,\n"
    "                or of all the ticks to rest (only the last frame drawn)\n"
    "  hint          prints the hint as one line of JSON: the two cells of the\n"
    "                swap that links the most tiles and how many; no cells when\n"
    "                no swap links anything, null while a move plays out\n"
    "  save FILE     writes the game as the game keeps it\n"
    "  load FILE     resumes a kept game\n"
    "\n"
    "Options:\n"
    "  --scale N     draw the frames at N times the size (1 to 4)\n"
    "  --game N      start game N (1 to 2147483647) instead of game 1\n"
    "  --help        print this help and exit\n"
    "  --version     print the version and exit\n"
    "  --            what follows is the script's name, even if it starts with -\n"
    "\n"
    "Exit status: 0 when the whole script ran; 1 when a settle did not settle,\n"
    "the output could not be written or the tile sheet is missing; 2 for a bad\n"
    "command line, a script that cannot be read or has a bad line, and a frame\n"
    "that cannot be written.\n";

// What the command line asks for.
struct SimArguments {
    int32_t scale = 1;
    int32_t game = FirstGame;
    const char* script = nullptr;  // null: standard input
};

// Reads the arguments into arguments; -1 when the script is to run, else
// the exit status (0 after --help or --version, 2 for a bad command line,
// named on standard error).
int ReadArguments(int argc, char** argv, SimArguments& arguments)
{
    // Turns false at the first "--". From then on every argument skips the option branches and
    // lands in the script branch, so "-- --help" names a script called "--help".
    bool options = true;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (options && argument == "--") {
            options = false;
        } else if (options && argument == "--help") {
            // Acts as soon as it is reached: a bad argument before it has already returned 2, and
            // those after it are not looked at.
            std::fputs(SimHelp, stdout);
            return 0;
        } else if (options && argument == "--version") {
            // The pieces are joined at compile time, so TOLVANE_VERSION has to be a string
            // literal.
            std::fputs("tolvane-sim " TOLVANE_VERSION "\n", stdout);
            return 0;
        } else if (options && argument == "--scale") {
            // A missing value becomes an empty string, which the length check below refuses. The
            // ++i steps over the value so the loop doesn't take it for a script name; it also
            // means "--scale --help" is refused as a bad scale rather than printing the help.
            const char* value = i + 1 < argc ? argv[++i] : "";
            // Exactly one character is accepted, so "04", "2x" and "+3" are refused along with "0"
            // and "5".
            if (std::strlen(value) != 1 || value[0] < '1' || value[0] > '4') {
                std::fprintf(stderr, "tolvane-sim: --scale takes a whole number from 1 to 4, not '%s'\n",
                             QuoteInput(value).c_str());
                return 2;
            }
            // The check above leaves one digit, so subtracting '0' gives its value: '3' becomes 3.
            arguments.scale = value[0] - '0';
        } else if (options && argument == "--game") {
            const char* value = i + 1 < argc ? argv[++i] : "";
            // ParseGameNumber stores the number straight into arguments.game.
            if (!ParseGameNumber(value, arguments.game)) {
                std::fprintf(stderr, "tolvane-sim: --game takes a whole number from 1 to 2147483647, not '%s'\n",
                             QuoteInput(value).c_str());
                return 2;
            }
        } else if (options && argument.size() > 1 && argument[0] == '-') {
            std::fprintf(stderr, "tolvane-sim: unknown option '%s' (see 'tolvane-sim --help')\n",
                         QuoteInput(argument).c_str());
            return 2;
        } else if (arguments.script == nullptr) {
            // Points into argv, which outlives arguments, so no copy is needed. A lone "-" also
            // arrives here, because the option test above wants more than one character; it names
            // a file, not standard input.
            arguments.script = argv[i];
        } else {
            std::fprintf(stderr, "tolvane-sim: one script at most, not also '%s' (see 'tolvane-sim --help')\n",
                         QuoteInput(argument).c_str());
            return 2;
        }
    }
    // Negative, so it can't be confused with an exit status; main goes on only when it sees this.
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    SimArguments arguments;
    const int argumentStatus = ReadArguments(argc, argv, arguments);
    if (argumentStatus >= 0) return argumentStatus;
    std::string text;
    // Binary mode hands a script file's bytes to ParseScript without line-end translation on
    // Windows.
    std::FILE* file = arguments.script != nullptr ? std::fopen(arguments.script, "rb") : stdin;
    // The null test comes first, so a file that failed to open never reaches ReadAll.
    const bool read = file != nullptr && ReadAll(file, text);
    // Saved before fclose, which may change errno and so lose the reason reported below.
    const int readError = errno;
    // Only a file opened here is closed; standard input is left alone.
    if (file != nullptr && file != stdin) std::fclose(file);
    if (!read) {
        if (arguments.script != nullptr) {
            std::fprintf(stderr, "tolvane-sim: cannot read script '%s': %s\n",
                         QuoteInput(arguments.script).c_str(), std::strerror(readError));
        } else {
            std::fprintf(stderr, "tolvane-sim: cannot read the script from standard input: %s\n",
                         std::strerror(readError));
        }
        return 2;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    // The whole script is parsed before any graphics or game exist, so a bad line near the end
    // stops the run before its first command.
    if (!ParseScript(text, commands, error)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", error.c_str());
        return 2;
    }
    std::string message;
    // Runs ahead of InitD3D; on failure message holds the text to print, and the status is 1
    // rather than the 2 used for a bad script.
    if (!FindGameData(ProcessDataSearch(), message)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", message.c_str());
        return 1;
    }
    // Set before InitD3D, so the scale is already known when the graphics are created.
    GfxSetOffscreenScale(arguments.scale);
    if (!InitD3D(nullptr)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", GfxLastError());
        return 1;
    }
    // Needs the game that InitD3D sets up, so it follows it; the default number needs no second
    // start.
    if (arguments.game != FirstGame) StartGame(arguments.game);
    // The status is kept rather than returned at once, so that Cleanup runs whether or not the
    // script succeeded.
    const int status = RunScript(commands, stdout, stderr);
    Cleanup();
    return status;
}
