// The kept game's text: a game written at any point of a move and read
// back plays on exactly as the game it was taken from, and text that is
// not a whole, possible game is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "app/loop.h"
#include "board/game.h"
#include "board/input.h"
#include "board/random.h"
#include "board/saved_game.h"
#include "app/tick.h"
#include "render/frame.h"
#include "tests/support/test_support.h"

namespace {

// Everything a tick can change, the HUD line included, on one line.
std::string StateLine()
{
    const Board& b = *g_board;
    std::ostringstream line;
    for (const auto* grid : {&b.tiles, &b.links, &b.marks}) {
        for (const auto& row : *grid) {
            for (int32_t value : row) line << value << ',';
        }
        line << '|';
    }
    line << b.score << ' ' << b.phase << ' ' << b.phaseFrames << ' ' << b.activeCell << ' ' << b.selectedCell
         << ' ' << b.previousCell << ' ' << b.inputLocked << ' ' << b.swapCols << ' ' << b.swapRows << ' '
         << b.swapOffsetX << ' ' << b.swapOffsetY << ' ' << g_randomState << ' ' << g_gameNumber << ' '
         << g_hudText;
    return line.str();
}

std::string NextTicks(int32_t count)
{
    std::string lines;
    for (int32_t i = 0; i < count; ++i) {
        UpdateGame(*g_board, TickSeconds);
        lines += StateLine() + '\n';
    }
    return lines;
}

void Click(int32_t cell)
{
    OnPointerMove(*g_board, 32 + (cell % 9) * 64 + 32, 48 + (cell / 9) * 64 + 32);
    OnButtonRelease(*g_board);
}

void TickUntil(const std::function<bool(const Board&)>& done)
{
    for (int32_t i = 0; i < 100000 && !done(*g_board); ++i) UpdateGame(*g_board, TickSeconds);
    ASSERT_TRUE(done(*g_board));
}

// Swaps cells 10 and 11 of game 1, whose cascades run over a thousand ticks.
void StartTheMove()
{
    Click(10);
    UpdateGame(*g_board, TickSeconds);
    Click(11);
}

struct RoundTripCase {
    const char* name;
    std::function<void()> reach;
    int32_t phase;  // the phase the state is taken in
};

class SavedGameRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SavedGameRoundTrip, ResumedGamePlaysOnAsTheGameItWasTakenFrom)
{
    FreshBoard fresh;
    g_gameNumber = 1;
    g_highestGame = 3;
    GetParam().reach();
    ASSERT_EQ(g_board->phase, GetParam().phase);
    const std::string text = FormatSavedGame(CurrentGame());
    const std::string uninterrupted = NextTicks(500);

    // Another game in between, so nothing carries over but the text.
    StartGame(77);
    Click(20);
    NextTicks(40);
    SavedGame read{Board(), 0, 0, 0};
    std::string reason;
    ASSERT_TRUE(ParseSavedGame(text, read, reason)) << reason << "\n" << text;
    EXPECT_EQ(FormatSavedGame(read), text);
    ResumeGame(read);
    EXPECT_EQ(g_gameNumber, 1);
    EXPECT_EQ(g_highestGame, 3);
    EXPECT_EQ(NextTicks(500), uninterrupted);
}

INSTANTIATE_TEST_SUITE_P(
    States, SavedGameRoundTrip,
    ::testing::Values(
        RoundTripCase{"JustSwapped", [] { StartTheMove(); }, PhaseSwap},
        RoundTripCase{"MidSwap", [] { StartTheMove(); NextTicks(12); }, PhaseSwap},
        RoundTripCase{"MidVanish",
                      [] {
                          StartTheMove();
                          TickUntil([](const Board& b) { return b.phase == PhaseVanish; });
                          NextTicks(23);
                      },
                      PhaseVanish},
        RoundTripCase{"Falling",
                      [] {
                          StartTheMove();
                          TickUntil([](const Board& b) { return b.phase == PhaseFall; });
                      },
                      PhaseFall},
        RoundTripCase{"MidRefill",
                      [] {
                          StartTheMove();
                          TickUntil([](const Board& b) { return b.phase == PhaseRefill; });
                          NextTicks(40);
                      },
                      PhaseRefill},
        RoundTripCase{"SecondCascade",
                      [] {
                          StartTheMove();
                          TickUntil([](const Board& b) { return b.phase == PhaseRefill; });
                          TickUntil([](const Board& b) { return b.phase == PhaseVanish; });
                          NextTicks(3);
                      },
                      PhaseVanish},
        RoundTripCase{"AtRest",
                      [] {
                          StartTheMove();
                          TickUntil([](const Board& b) { return AtRest(b); });
                          Click(30);
                      },
                      PhaseIdle},
        RoundTripCase{"AfterARefusedSwap",
                      [] {
                          Click(8);
                          UpdateGame(*g_board, TickSeconds);
                          Click(9);
                      },
                      PhaseSwap}),
    [](const ::testing::TestParamInfo<RoundTripCase>& param) { return std::string(param.param.name); });

TEST(SavedGameText, IsVersionedNamedLinesAndGrids)
{
    FreshBoard fresh;
    g_gameNumber = 7;
    g_highestGame = 9;
    const std::string text = FormatSavedGame(CurrentGame());
    EXPECT_EQ(text.substr(0, text.find("tiles\n")),
              "tolvane saved game 1\ngame 7\nhighest 9\nrandom 3772987475\nscore 10\nphase 0\n"
              "phaseFrames 0\nactiveCell -1\nselectedCell -1\npreviousCell -1\ninputLocked 0\n"
              "swapCols 0\nswapRows 0\nswapOffsetX 0\nswapOffsetY 0\n");
    EXPECT_NE(text.find("tiles\n 8  0  9 12 12 14  4  0  2\n13  9  0  6  9  5 13  3  9\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 4), "end\n");
}

// A whole game at rest, as text, with one line replaced.
std::string WithLine(const std::string& name, const std::string& replacement)
{
    FreshBoard fresh;
    g_gameNumber = 1;
    g_highestGame = 1;
    std::string text = FormatSavedGame(CurrentGame());
    const size_t at = text.compare(0, name.size(), name) == 0 ? 0 : text.find("\n" + name) + 1;
    const size_t end = text.find('\n', at);
    return text.replace(at, end - at, replacement);
}

struct DamagedCase {
    const char* name;
    std::function<std::string()> text;
};

class SavedGameDamaged : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(SavedGameDamaged, IsRefusedWithAReasonAndChangesNothing)
{
    SavedGame read{Board(), 4321, 5, 6};
    std::string reason;
    EXPECT_FALSE(ParseSavedGame(GetParam().text(), read, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find('\n'), std::string::npos) << reason;
    EXPECT_EQ(read.randomState, 4321u);
    EXPECT_EQ(read.game, 5);
}

std::string Whole()
{
    return WithLine("score", "score 10");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGameDamaged,
    ::testing::Values(
        DamagedCase{"Empty", [] { return std::string(); }},
        DamagedCase{"TruncatedInAGrid", [] { const std::string text = Whole(); return text.substr(0, text.find("links") + 30); }},
        DamagedCase{"TruncatedBeforeEnd", [] { const std::string text = Whole(); return text.substr(0, text.size() - 4); }},
        DamagedCase{"TruncatedMidLine", [] { const std::string text = Whole(); return text.substr(0, text.find("phase ") + 3); }},
        DamagedCase{"UnknownVersion", [] { return WithLine("tolvane saved game 1", "tolvane saved game 2"); }},
        DamagedCase{"NotASavedGame", [] { return WithLine("tolvane saved game 1", "tolvane scores 1"); }},
        DamagedCase{"TileCodeOutOfRange", [] { return WithLine(" 8  0  9 12", "15  0  9 12 12 14  4  0  2"); }},
        DamagedCase{"NegativeTileCode", [] { return WithLine(" 8  0  9 12", "-2  0  9 12 12 14  4  0  2"); }},
        DamagedCase{"ShortRow", [] { return WithLine(" 8  0  9 12", " 8  0  9 12 12 14  4  0"); }},
        DamagedCase{"UnknownPhase", [] { return WithLine("phase 0", "phase 5"); }},
        DamagedCase{"PhaseWithoutItsWork",
                    [] {
                        std::string text = WithLine("phaseFrames 0", "phaseFrames 12");
                        return text.replace(text.find("\nphase 0") + 1, 7, "phase 2");
                    }},
        DamagedCase{"CounterWithoutAPhase", [] { return WithLine("phaseFrames 0", "phaseFrames 3"); }},
        DamagedCase{"SwapOfFarCells",
                    [] {
                        std::string text = WithLine("phaseFrames 0", "phaseFrames 20");
                        text.replace(text.find("phase 0"), 7, "phase 1");
                        text.replace(text.find("selectedCell -1"), 15, "selectedCell 9");
                        text.replace(text.find("previousCell -1"), 15, "previousCell 8");
                        return text;
                    }},
        DamagedCase{"EmptyCellAtRest", [] { return WithLine(" 8  0  9 12", "-1  0  9 12 12 14  4  0  2"); }},
        DamagedCase{"GameZero", [] { return WithLine("game 1", "game 0"); }},
        DamagedCase{"GameBeyondTheLast", [] { return WithLine("game 1", "game 2147483648"); }},
        DamagedCase{"HighestBelowTheGame", [] { return WithLine("game 1", "game 4"); }},
        DamagedCase{"RandomStateTooLarge", [] { return WithLine("random", "random 4294967296"); }},
        DamagedCase{"ScoreNotANumber", [] { return WithLine("score", "score 1e3"); }},
        DamagedCase{"CellBeyondTheBoard", [] { return WithLine("selectedCell", "selectedCell 54"); }},
        DamagedCase{"FieldsOutOfOrder", [] { return WithLine("game 1", "highest 1"); }},
        DamagedCase{"MoreAfterEnd", [] { return Whole() + "score 99\n"; }},
        DamagedCase{"BinaryJunk", [] { return std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe tolvane saved game 1\n", 27); }}),
    [](const ::testing::TestParamInfo<DamagedCase>& param) { return std::string(param.param.name); });

}  // namespace
