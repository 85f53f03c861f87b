// The real tolvane executable's command line, run with no display so that
// an argument that wrongly started the game would fail to open its window.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/shell/how_to_play.h"
#include "tolvane_version.h"

namespace {

struct GameRun {
    int status;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

GameRun RunGame(const std::string& arguments, const std::string& environment = "")
{
    // Per process: the tests of this table may run side by side.
    const std::string base = ::testing::TempDir() + "tolvane-cli-" + std::to_string(getpid());
    const std::string out = base + ".out";
    const std::string err = base + ".err";
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " '" TOLVANE_GAME "' " + arguments + " >'" + out +
                                "' 2>'" + err + "' </dev/null";
    const int raw = std::system(command.c_str());
    return GameRun{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

struct CommandCase {
    const char* arguments;
    int status;
    const char* outStarts;  // what standard output starts with
    const char* errLine;    // the one line on standard error, empty for none
};

const CommandCase CommandCases[] = {
    {"--help", 0, "Usage: tolvane [--game N | --help | --version]\n", ""},
    {"--version", 0, "tolvane " TOLVANE_VERSION "\n", ""},
    {"--fullscreen", 2, "", "tolvane: unknown argument '--fullscreen' (see 'tolvane --help')\n"},
    {"-h", 2, "", "tolvane: unknown argument '-h' (see 'tolvane --help')\n"},
    {"''", 2, "", "tolvane: unknown argument '' (see 'tolvane --help')\n"},
    {"--version extra", 2, "", "tolvane: unknown argument 'extra' (see 'tolvane --help')\n"},
    {"--game", 2, "", "tolvane: --game takes a whole number from 1 to 2147483647, not ''\n"},
    {"--game 0", 2, "", "tolvane: --game takes a whole number from 1 to 2147483647, not '0'\n"},
    {"--game -3", 2, "", "tolvane: --game takes a whole number from 1 to 2147483647, not '-3'\n"},
    {"--game 2147483648", 2, "", "tolvane: --game takes a whole number from 1 to 2147483647, not '2147483648'\n"},
    {"--game seven", 2, "", "tolvane: --game takes a whole number from 1 to 2147483647, not 'seven'\n"},
    {"--game 7 8", 2, "", "tolvane: unknown argument '8' (see 'tolvane --help')\n"},
    // An option in the wrong place is named as such, not as unknown.
    {"--game 5 --game 6", 2, "", "tolvane: --game is given twice (see 'tolvane --help')\n"},
    {"--game 5 --help", 2, "", "tolvane: --game and --help cannot be given together (see 'tolvane --help')\n"},
    {"--help --game 5", 2, "", "tolvane: --help and --game cannot be given together (see 'tolvane --help')\n"},
    {"--version --version", 2, "", "tolvane: --version is given twice (see 'tolvane --help')\n"},
    // What came from outside is escaped and cut short, as tolvane-sim
    // quotes it: no escape sequence reaches the terminal, no 5000 bytes
    // fill it.
    {"\"$(printf 'x\\033[31m%05000d' 0)\"", 2, "",
     "tolvane: unknown argument 'x\\x1b[31m0000000000000000000000000000000000...' (see 'tolvane --help')\n"},
    {"--game \"$(printf '7\\n8')\"", 2, "", "tolvane: --game takes a whole number from 1 to 2147483647, not '7\\x0a8'\n"},
    {"--game 7 \"$(printf '\\033]0;x\\007')\"", 2, "", "tolvane: unknown argument '\\x1b]0;x\\x07' (see 'tolvane --help')\n"},
};

TEST(CommandLine, OptionsAndRefusals)
{
    for (const CommandCase& c : CommandCases) {
        SCOPED_TRACE(c.arguments);
        const GameRun run = RunGame(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(run.out.rfind(c.outStarts, 0), 0u) << run.out;
        if (c.outStarts[0] == '\0') {
            EXPECT_EQ(run.out, "");
        }
        EXPECT_EQ(run.err, c.errLine);
    }
}

// The help names the options, every line of How to Play as the game's box
// shows it (so the two cannot drift apart), this system's folders and
// variables, and every folder the data is looked for in, in order.
TEST(CommandLine, HelpListsHowToPlayFoldersAndDataFolders)
{
    const GameRun run = RunGame("--help");
    for (int32_t i = 0; i < HowToPlayLineCount; ++i) {
        if (HowToPlayLines[i][0] == '\0') continue;
        EXPECT_NE(run.out.find(std::string("\n  ") + HowToPlayLines[i] + "\n"), std::string::npos) << HowToPlayLines[i];
    }
    for (const char* part : {"--version", "--game N", "tile.pdn", "XDG_DATA_HOME/tolvane/ (game, scores)",
                             "XDG_CONFIG_HOME", "DISPLAY, WAYLAND_DISPLAY", "(x11, wayland)", "TOLVANE_TICK_LOG"}) {
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(run.out.find("APPDATA"), std::string::npos) << run.out;
    const size_t local = run.out.find("  /usr/local/share/tolvane\n");
    const size_t system = run.out.find("  /usr/share/tolvane\n");
    ASSERT_NE(local, std::string::npos) << run.out;
    ASSERT_NE(system, std::string::npos) << run.out;
    EXPECT_LT(local, system);
}

// --game N replaces the kept game only once the new game stands in its
// window: a start that fails (here, no display) leaves it as it was.
TEST(CommandLine, AGameAskedForThatCannotStartKeepsTheKeptGame)
{
    const std::string data = ::testing::TempDir() + "tolvane-cli-data-" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf '" + data + "' && mkdir -p '" + data + "/tolvane'").c_str()), 0);
    const std::string kept = "kept before\n";
    std::ofstream(data + "/tolvane/game") << kept;
    const GameRun run = RunGame("--game 5", "XDG_DATA_HOME='" + data + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(ReadFile(data + "/tolvane/game"), kept);
    EXPECT_EQ(std::system(("rm -rf '" + data + "'").c_str()), 0);
}

}  // namespace

// A message that quotes what came from outside (here SDL_VIDEODRIVER, with
// an escape sequence and a byte that is no UTF-8) shows those bytes as
// \xNN, so that no line on standard error can work the terminal; Hangul
// stays as it is.
TEST(Messages, BytesFromOutsideAreShownAsEscapes)
{
    const std::string base = ::testing::TempDir() + "tolvane-quoted-" + std::to_string(getpid());
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=\"$(printf 'x\\033[31m\\377\\355\\225\\234')\" '" TOLVANE_GAME
                                "' >'" + base + ".out' 2>'" + base + ".err' </dev/null";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 1);
    const std::string err = ReadFile(base + ".err");
    EXPECT_NE(err.find("'x\\x1b[31m\\xff\xed\x95\x9c'"), std::string::npos) << err;
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    std::remove((base + ".out").c_str());
    std::remove((base + ".err").c_str());
}
