// tolvane-sim: reading scripts, and whole sessions run through the binary.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/sim/script.h"

TEST(ScriptReader, AcceptsCommentsBlankLinesAndEveryCommand)
{
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript("# a session\n\nmove 10 -20\nrelease\nclick 53  # last cell\n"
                            "tick\ntick 5\nsettle\ndump\nframe out.png\r\n",
                            commands, error))
        << error;
    ASSERT_EQ(commands.size(), 8u);
    EXPECT_EQ(commands[0].op, ScriptOp::Move);
    EXPECT_EQ(commands[0].a, 10);
    EXPECT_EQ(commands[0].b, -20);
    EXPECT_EQ(commands[2].a, 53);
    EXPECT_EQ(commands[3].a, 1);
    EXPECT_EQ(commands[4].a, 5);
    EXPECT_EQ(commands[4].line, 7);
    EXPECT_EQ(commands[7].path, "out.png");
}

TEST(ScriptReader, RejectsBadLinesWithTheirNumber)
{
    struct Case {
        const char* script;
        const char* errorStart;
    } cases[] = {
        {"tick\njump 3\n", "line 2: unknown command 'jump'"},
        {"move 1\n", "line 1: move takes two numbers"},
        {"move 1 2 3\n", "line 1: move takes two numbers"},
        {"move 1 x\n", "line 1: move takes two whole numbers"},
        {"move 99999999999 0\n", "line 1: move takes two whole numbers"},
        {"click\n", "line 1: click takes one cell index"},
        {"click 54\n", "line 1: cell '54' is not a cell index"},
        {"click -1\n", "line 1: cell '-1' is not a cell index"},
        {"click 1.5\n", "line 1: cell '1.5' is not a cell index"},
        {"tick 2 3\n", "line 1: tick takes at most one count"},
        {"tick -1\n", "line 1: tick count '-1' is not a whole number"},
        {"tick 10000001\n", "line 1: tick count '10000001' is not a whole number"},
        {"\n\nrelease now\n", "line 3: release takes no argument"},
        {"dump 1\n", "line 1: dump takes no argument"},
        {"hint 1\n", "line 1: hint takes no argument"},
        {"speed\n", "line 1: speed takes normal, fast or instant"},
        {"speed slow\n", "line 1: speed takes normal, fast or instant"},
        {"speed fast now\n", "line 1: speed takes normal, fast or instant"},
        {"frame\n", "line 1: frame takes one file name"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, commands, error)) << c.script;
        EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << c.script << " gave: " << error;
        EXPECT_TRUE(commands.empty());
    }
}

namespace {

struct RunResult {
    int status;
    std::string out;
    std::string err;
};

RunResult RunSim(const std::string& script, const std::string& options = "")
{
    // Named after the running test: ctest runs tests in parallel.
    const std::string base = ::testing::TempDir() + "/" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                             std::to_string(getpid());
    const std::string scriptPath = base + ".txt";
    const std::string errPath = base + ".err";
    std::ofstream(scriptPath) << script;
    // The sim reads tile.pdn from its working directory, as the game does.
    const std::string command = "cd '" TOLVANE_SOURCE_DIR "/resources' && '" TOLVANE_SIM "' " + options + " '" +
                                scriptPath + "' 2>'" + errPath + "'";
    RunResult result{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buffer{};
    size_t got;
    while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), got);
    const int raw = pclose(pipe);
    result.status = WEXITSTATUS(raw);
    std::ifstream errFile(errPath);
    result.err.assign(std::istreambuf_iterator<char>(errFile), std::istreambuf_iterator<char>());
    return result;
}

}  // namespace

TEST(SimSession, FreshDumpShowsTheStartBoard)
{
    const RunResult run = RunSim("dump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out,
              "{\"tick\":0,\"tiles\":[[8,0,9,12,12,14,4,0,2],[13,9,0,6,9,5,13,3,9],"
              "[3,12,5,11,6,14,6,7,3],[10,6,8,13,5,7,6,11,5],[1,4,9,5,7,11,8,0,4],"
              "[2,2,3,6,11,2,8,8,8]],\"marks\":[[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],"
              "[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]],"
              "\"score\":10,\"phase\":0,\"phaseFrames\":0,\"activeCell\":-1,\"selectedCell\":-1,"
              "\"previousCell\":-1,\"inputLocked\":false,\"swapOffsetX\":0,\"swapOffsetY\":0,"
              "\"randomState\":3772987475,\"game\":1,\"hud\":\"\"}\n");
}

// The tiles, random state and game number of a dump.
std::string StartOf(const std::string& dump)
{
    const size_t tiles = dump.find("\"tiles\":");
    const size_t marks = dump.find(",\"marks\"");
    const size_t random = dump.find("\"randomState\":");
    const size_t hud = dump.find(",\"hud\"");
    if (tiles == std::string::npos || random == std::string::npos) return dump;
    return dump.substr(tiles, marks - tiles) + "," + dump.substr(random, hud - random);
}

const char* const Game1 =
    "\"tiles\":[[8,0,9,12,12,14,4,0,2],[13,9,0,6,9,5,13,3,9],[3,12,5,11,6,14,6,7,3],"
    "[10,6,8,13,5,7,6,11,5],[1,4,9,5,7,11,8,0,4],[2,2,3,6,11,2,8,8,8]],"
    "\"randomState\":3772987475,\"game\":1";
const char* const Game2 =
    "\"tiles\":[[8,6,13,14,5,0,2,12,5],[2,10,8,13,0,2,8,13,5],[9,7,5,8,11,5,13,12,2],"
    "[14,11,2,10,2,13,3,2,4],[7,10,6,1,9,3,11,4,12],[5,6,9,10,7,10,0,7,0]],"
    "\"randomState\":1922863372,\"game\":2";
const char* const GameLast =
    "\"tiles\":[[14,5,0,7,3,3,10,6,11],[14,8,1,7,5,11,8,5,2],[7,7,4,0,12,9,6,12,4],"
    "[3,14,13,4,2,10,11,13,8],[13,8,9,14,2,3,8,13,9],[11,4,7,7,10,0,11,11,8]],"
    "\"randomState\":1030784737,\"game\":2147483647";

TEST(SimSession, NumberedGamesDealTheirStartBoards)
{
    struct Case {
        const char* options;
        const char* script;
        const char* start;
    };
    const Case cases[] = {
        {"", "dump\n", Game1},
        {"--game 1", "dump\n", Game1},
        {"--game 2", "dump\n", Game2},
        {"--game 2147483647", "dump\n", GameLast},
        {"--scale 2 --game 2", "dump\n", Game2},
        {"--game 2 --scale 2", "dump\n", Game2},
        // A new game from the script, after a move played on another.
        {"", "click 10\ntick\nclick 11\nsettle\nnew 2\ndump\n", Game2},
        {"--game 2147483647", "click 4\ntick\nnew 1\ndump\n", Game1},
        {"", "new 2147483647\ndump\n", GameLast},
        // Without a number: the one after the highest played.
        {"", "new\ndump\n", Game2},
        {"--game 5", "new 1\nnew\ndump\n", "\"game\":6"},
    };
    for (const Case& c : cases) {
        const RunResult run = RunSim(c.script, c.options);
        ASSERT_EQ(run.status, 0) << c.options << " " << run.err;
        EXPECT_NE(StartOf(run.out).find(c.start), std::string::npos) << c.options << " " << c.script << run.out;
        EXPECT_NE(run.out.find("\"score\":10,\"phase\":0,\"phaseFrames\":0"), std::string::npos) << run.out;
    }
}

TEST(SimSession, GameNumbersOutOfRangeAreOneLineAndStatus2)
{
    for (const char* value : {"0", "-1", "2147483648", "x", "''", "1.5"}) {
        const RunResult run = RunSim("dump\n", std::string("--game ") + value);
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err.find("tolvane-sim: --game takes a whole number from 1 to 2147483647"), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
    const RunResult bad = RunSim("new 0\n");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "tolvane-sim: line 1: game '0' is not a number from 1 to 2147483647\n");
}

// The dumps of a session without their tick numbers, which count the
// session's own ticks.
std::string WithoutTicks(const std::string& dumps)
{
    std::string out;
    size_t at = 0;
    while (at < dumps.size()) {
        const size_t end = dumps.find('\n', at);
        const std::string line = dumps.substr(at, end - at);
        out += line.substr(line.find(",\"tiles\"")) + "\n";
        at = end + 1;
    }
    return out;
}

// A game saved by one sim and loaded by another plays on as the first, in
// the middle of a cascade as well as at rest; a damaged file is refused.
TEST(SimSession, ASavedGameLoadedByAnotherSessionPlaysOnTheSame)
{
    const std::string saved = ::testing::TempDir() + "sim-saved-" + std::to_string(getpid());
    std::string next;
    for (int i = 0; i < 500; ++i) next += "tick\ndump\n";
    for (const char* reach : {"click 10\ntick\nclick 11\ntick 200\n", "click 10\ntick\nclick 11\nsettle\nclick 3\n"}) {
        const RunResult first = RunSim(std::string("new 2\n") + reach + "save " + saved + "\n" + next);
        const RunResult resumed = RunSim("load " + saved + "\n" + next);
        ASSERT_EQ(first.status, 0) << first.err;
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        EXPECT_EQ(WithoutTicks(resumed.out), WithoutTicks(first.out)) << reach;
        EXPECT_NE(resumed.out.find("\"game\":2,"), std::string::npos);
    }
    std::ofstream(saved) << "tolvane saved game 1\ngame 0\n";
    const RunResult damaged = RunSim("load " + saved + "\ndump\n");
    EXPECT_EQ(damaged.status, 2);
    EXPECT_EQ(damaged.out, "");
    EXPECT_NE(damaged.err.find("cannot load a game from"), std::string::npos) << damaged.err;
    std::remove(saved.c_str());
}

TEST(SimSession, FastForwardEndsAMoveExactlyAsNormalSpeed)
{
    const std::string move = "click 10\ntick\nclick 11\nsettle\ndump\nclick 30\ntick\nclick 31\nsettle\ndump\n";
    const RunResult normal = RunSim(move);
    const RunResult fast = RunSim("fast on\n" + move);
    const RunResult switched = RunSim("click 10\ntick\nclick 11\ntick 7\nfast on\ntick 40\nfast off\ntick 3\n"
                                      "fast on\nsettle\nfast off\ndump\nclick 30\ntick\nclick 31\nsettle\ndump\n");
    ASSERT_EQ(normal.status, 0) << normal.err;
    ASSERT_EQ(fast.status, 0) << fast.err;
    ASSERT_EQ(switched.status, 0) << switched.err;
    EXPECT_EQ(fast.out, normal.out);
    EXPECT_EQ(switched.out, normal.out);
    // A fast frame runs four ticks: 20 frames of the slide are 80 ticks.
    const RunResult frames = RunSim("fast on\nclick 10\ntick\nclick 11\ntick 7\ndump\n");
    EXPECT_EQ(frames.out.find("{\"tick\":29,"), 0u) << frames.out;
    EXPECT_NE(frames.out.find("\"phaseFrames\":2,"), std::string::npos) << frames.out;
}

TEST(SimSession, EverySpeedEndsAMoveInTheSameDump)
{
    const std::string move = "click 10\ntick\nclick 11\nsettle\ndump\nclick 30\ntick\nclick 31\nsettle\ndump\n";
    const RunResult normal = RunSim(move);
    ASSERT_EQ(normal.status, 0) << normal.err;
    for (const char* speed : {"normal", "fast", "instant"}) {
        const RunResult run = RunSim(std::string("speed ") + speed + "\n" + move);
        ASSERT_EQ(run.status, 0) << speed << ": " << run.err;
        EXPECT_EQ(run.out, normal.out) << speed;
    }
    // At Instant one frame takes the move from the second pick to rest.
    const RunResult instant = RunSim("speed instant\nclick 10\ntick\nclick 11\ntick\ndump\n");
    EXPECT_EQ(instant.out, normal.out.substr(0, normal.out.find('\n') + 1));
}

TEST(SimSession, HintPrintsTheBestSwapAndChangesNothing)
{
    const RunResult run = RunSim("dump\nhint\ndump\nclick 10\ntick\nclick 11\ntick 40\nhint\nsettle\n"
                                 "dump\nhint\nhint\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> lines;
    for (size_t at = 0; at < run.out.size();) {
        const size_t end = run.out.find('\n', at);
        lines.push_back(run.out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_EQ(lines.size(), 8u) << run.out;
    // On the dealt board of game 1 the swap of cells 29 and 30 links 22.
    EXPECT_EQ(lines[1], "{\"hint\":[29,30],\"marked\":22}");
    EXPECT_EQ(lines[0], lines[2]);
    // While the move plays out there is none; at rest, the board's own.
    EXPECT_EQ(lines[3], "{\"hint\":null,\"marked\":0}");
    EXPECT_EQ(lines[5], "{\"hint\":[10,11],\"marked\":4}");
    EXPECT_EQ(lines[6], lines[5]);
    EXPECT_EQ(lines[4], lines[7]);
}

TEST(SimSession, WholeMovePlaysOutWithItsCascades)
{
    const RunResult run = RunSim("click 10\ntick\nclick 11\ntick 31\ndump\nsettle\ndump\n");
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t split = run.out.find('\n');
    const std::string afterSlide = run.out.substr(0, split);
    const std::string settled = run.out.substr(split + 1);
    // The slide ended on tick 31: the 18 tiles linked since start-up and the
    // swap's own links are vanishing.
    EXPECT_NE(afterSlide.find("\"phase\":2"), std::string::npos) << afterSlide;
    EXPECT_NE(afterSlide.find("\"selectedCell\":-1,\"previousCell\":-1"), std::string::npos);
    EXPECT_NE(afterSlide.find("\"score\":4,"), std::string::npos) << afterSlide;
    // At rest: no marks, no holes, unlocked, idle.
    EXPECT_NE(settled.find("\"marks\":[[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],"
                           "[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0]]"),
              std::string::npos);
    EXPECT_EQ(settled.find("-1,"), settled.find("\"activeCell\":-1") + 13) << "no empty cell";
    EXPECT_NE(settled.find("\"phase\":0,\"phaseFrames\":0"), std::string::npos);
    EXPECT_NE(settled.find("\"inputLocked\":false"), std::string::npos);
    EXPECT_NE(settled.find("Frame Rate 60.0"), std::string::npos);
    // The rules and the random source are deterministic: this session
    // always ends here. The three numbers were recorded from tolvane-sim
    // running this very script when the rules were first built, and were
    // checked against a tick-by-tick dump of the session: 8 cascades take
    // 75 tiles away and grow 75 in. So the score is 10, less 6 for the two
    // clicks, plus 75 and 75. The last tick is the first click's tick, 29
    // more of the slide, 7 per tile vanishing and 15 per tile growing in,
    // one more for each of the 8 vanish, 8 fall and 8 refill phases, the
    // tick that finds no more links and the one that unlocks input:
    // 1 + 29 + 525 + 1125 + 24 + 2 = 1706. The random state is the one
    // recorded then; any change to the fill, the refills or the random
    // source shows in it.
    EXPECT_NE(settled.find("{\"tick\":1706,"), std::string::npos) << settled;
    EXPECT_NE(settled.find("\"score\":154,"), std::string::npos);
    EXPECT_NE(settled.find("\"randomState\":770323955,"), std::string::npos);
}

TEST(SimSession, BadLineRunsNothing)
{
    const RunResult run = RunSim("dump\ntick 3 4\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tolvane-sim: line 2: tick takes at most one count: tick [N]\n");
}
