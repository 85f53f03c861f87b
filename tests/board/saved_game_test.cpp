// The kept game's text: a game written at any point of a move and read
// back plays on exactly as the game it was taken from, and text that is
// not a whole, possible game is refused.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>

#include "app/play/loop.h"
#include "board/game.h"
#include "board/input.h"
#include "board/random.h"
#include "board/saved_game.h"
#include "app/play/tick.h"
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


// A state reached by playing game 1's first move, then changed by edit,
// as a kept game's text.
std::string Edited(const std::function<void()>& reach, const std::function<void(Board&)>& edit)
{
    FreshBoard fresh;
    g_gameNumber = 1;
    g_highestGame = 1;
    reach();
    SavedGame saved = CurrentGame();
    edit(saved.board);
    return FormatSavedGame(saved);
}

void ReachRest()
{
    StartTheMove();
    TickUntil([](const Board& b) { return AtRest(b); });
}

void ReachVanish()
{
    StartTheMove();
    TickUntil([](const Board& b) { return b.phase == PhaseVanish; });
    NextTicks(23);
}

void ReachFall()
{
    StartTheMove();
    TickUntil([](const Board& b) { return b.phase == PhaseFall; });
}

void ReachRefill()
{
    StartTheMove();
    TickUntil([](const Board& b) { return b.phase == PhaseRefill; });
    NextTicks(40);
}

// The first cell with the given mark, or with any mark for 0.
int32_t MarkedCell(const Board& b, int32_t mark)
{
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        const int32_t m = b.marks[cell / 9][cell % 9];
        if (mark == 0 ? m > 0 : m == mark) return cell;
    }
    return NoCell;
}

int32_t& At(int32_t (&grid)[BoardRows][BoardColumns], int32_t cell)
{
    return grid[cell / 9][cell % 9];
}

struct UnreachableCase {
    const char* name;
    std::function<std::string()> text;
};

class SavedGameUnreachable : public ::testing::TestWithParam<UnreachableCase> {};

// Each of these passes every field's own range, and each would freeze the
// game, leave holes, draw a tile where it does not stand or overflow the
// score.
TEST_P(SavedGameUnreachable, IsRefused)
{
    SavedGame read{Board(), 4321, 5, 6};
    std::string reason;
    EXPECT_FALSE(ParseSavedGame(GetParam().text(), read, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(read.randomState, 4321u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGameUnreachable,
    ::testing::Values(
        UnreachableCase{"FallWithAMarkOnATileAndNoHole",
                        [] {
                            return Edited(ReachRest, [](Board& b) {
                                b.phase = PhaseFall;
                                b.phaseFrames = 2;
                                b.marks[0][0] = MarkHole;
                                b.inputLocked = true;
                            });
                        }},
        UnreachableCase{"FallWithMoreMarksThanHoles",
                        [] {
                            return Edited(ReachFall, [](Board& b) {
                                for (int32_t cell = 0; cell < BoardCells; ++cell) {
                                    if (At(b.tiles, cell) != EmptyTile && At(b.marks, cell) == 0) {
                                        At(b.marks, cell) = MarkHole;
                                        b.phaseFrames += 1;
                                        break;
                                    }
                                }
                            });
                        }},
        UnreachableCase{"RefillActiveOnAnEmptyMarkedCell",
                        [] {
                            return Edited(ReachRefill, [](Board& b) {
                                // The active cell moves on to a hole still waiting.
                                const int32_t active = b.activeCell;
                                for (int32_t cell = active + 1; cell < BoardCells; ++cell) {
                                    if (At(b.tiles, cell) == EmptyTile) {
                                        At(b.tiles, active) = EmptyTile;
                                        At(b.marks, active) = MarkHole;
                                        b.activeCell = cell;
                                        break;
                                    }
                                }
                            });
                        }},
        UnreachableCase{"RefillHoleBelowATile",
                        [] {
                            return Edited(ReachRefill, [](Board& b) {
                                const int32_t hole = MarkedCell(b, MarkHole);
                                At(b.tiles, hole) = 3;
                                At(b.marks, hole) = 0;
                                At(b.tiles, 45 + hole % 9) = EmptyTile;
                                At(b.marks, 45 + hole % 9) = MarkHole;
                            });
                        }},
        UnreachableCase{"InputOpenMidCascade", [] { return Edited(ReachVanish, [](Board& b) { b.inputLocked = false; }); }},
        UnreachableCase{"VanishActiveNotTheFirstMarked",
                        [] {
                            return Edited(ReachVanish, [](Board& b) {
                                const int32_t first = MarkedCell(b, MarkVanish);
                                int32_t next = first + 1;
                                while (At(b.marks, next) != MarkVanish) ++next;
                                At(b.marks, b.activeCell) = MarkVanish;
                                b.activeCell = next;
                                At(b.marks, next) = 3;
                            });
                        }},
        UnreachableCase{"VanishMarksThatAreNotTheLinks",
                        [] {
                            return Edited(ReachVanish, [](Board& b) {
                                for (int32_t cell = b.activeCell + 1; cell < BoardCells; ++cell) {
                                    if (At(b.marks, cell) == 0) {
                                        At(b.marks, cell) = MarkVanish;
                                        b.phaseFrames += 1;
                                        break;
                                    }
                                }
                            });
                        }},
        UnreachableCase{"SelectedCellDisplacedAtRest",
                        [] {
                            return Edited(ReachRest, [](Board& b) {
                                b.selectedCell = 13;
                                b.swapOffsetX = 30;
                            });
                        }},
        UnreachableCase{"TwoCellsPickedAtRest",
                        [] {
                            return Edited(ReachRest, [](Board& b) {
                                b.selectedCell = 13;
                                b.previousCell = 14;
                            });
                        }},
        UnreachableCase{"SwapOffsetsBehindTheCounter",
                        [] {
                            return Edited([] { StartTheMove(); NextTicks(12); }, [](Board& b) { b.swapOffsetX = 64; });
                        }},
        UnreachableCase{"SwapWithLinksOfOtherTiles",
                        [] {
                            return Edited([] { StartTheMove(); NextTicks(12); }, [](Board& b) { b.links[0][0] = OpenRight; });
                        }},
        UnreachableCase{"ActiveTileMarkedBeyondItsCount",
                        [] { return Edited(ReachVanish, [](Board& b) { At(b.marks, b.activeCell) = 9; }); }}),
    [](const ::testing::TestParamInfo<UnreachableCase>& param) { return std::string(param.param.name); });

// Every state that play passes through, between two ticks or just after a
// click, reads back, and its round ends whole: several games played with
// clicks of every kind, and game 11's first move, whose cascade never ends.
TEST(SavedGameStates, EveryStateOfPlayIsAccepted)
{
    FreshBoard fresh;
    uint32_t pick = 12345;
    auto next = [&pick](uint32_t below) {
        pick = pick * 1103515245u + 12345u;
        return (pick >> 16) % below;
    };
    int32_t checked = 0;
    auto check = [&checked]() {
        SavedGame read{Board(), 0, 0, 0};
        std::string reason;
        const SavedGame now = CurrentGame();
        const std::string text = FormatSavedGame(now);
        ASSERT_TRUE(ParseSavedGame(text, read, reason)) << reason << "\n" << text;
        ASSERT_TRUE(RoundEndsWhole(now.board, now.randomState)) << text;
        ++checked;
    };
    for (const int32_t game : {1, 2, 5, 11, 40}) {
        StartGame(game);
        g_highestGame = game;
        for (int32_t move = 0; move < 6; ++move) {
            const int32_t first = static_cast<int32_t>(next(BoardCells));
            const int32_t kind = static_cast<int32_t>(next(8));
            // Mostly a neighbour; else the same cell, a far one or a release off the board.
            int32_t second = kind < 5 ? first + (first % 9 < 8 ? 1 : -1) : kind == 5 ? first : (first + 20) % 54;
            if (kind < 5 && next(2) == 0) second = first < 45 ? first + 9 : first - 9;
            Click(first);
            check();
            UpdateGame(*g_board, TickSeconds);
            check();
            if (kind == 7) {
                OnPointerMove(*g_board, 5, 5);
                OnButtonRelease(*g_board);
            } else {
                Click(second);
            }
            check();
            for (int32_t tick = 0; tick < 3 * LongestRoundTicks && !AtRest(*g_board); ++tick) {
                UpdateGame(*g_board, TickSeconds);
                check();
                if (testing::Test::HasFatalFailure()) return;
            }
        }
    }
    EXPECT_GT(checked, 10000);
}

// A score at either end of its range, read back and played on: the
// cascade's points and a click's cost stop at the ends instead of
// overflowing (the score stays above 0, so no GAMEOVER).
TEST(SavedGameStates, AScoreAtAnEndOfItsRangePlaysOnWithoutOverflow)
{
    struct Case {
        const char* name;
        std::function<void()> reach;
        int32_t score;
    };
    const Case cases[] = {
        {"the largest, in a cascade", ReachVanish, INT32_MAX},
        {"the smallest, at rest before a click", ReachRest, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = Edited(c.reach, [&c](Board& b) { b.score = c.score; });
        FreshBoard fresh;
        SavedGame read{Board(), 0, 0, 0};
        std::string reason;
        ASSERT_TRUE(ParseSavedGame(text, read, reason)) << reason;
        ResumeGame(read);
        Click(13);
        TickUntil([](const Board& b) { return AtRest(b); });
        EXPECT_EQ(g_board->score, c.score);
    }
}

// The formula's longest round, measured: every cell of the board vanishes
// and grows in again.
TEST(SavedGameStates, TheLongestRoundIsTheWholeBoardVanishingAndGrowingIn)
{
    FreshBoard fresh;
    FillWith(*g_board, 14);
    Click(10);
    UpdateGame(*g_board, TickSeconds);
    Click(11);
    int32_t ticks = 0;
    int32_t phase = g_board->phase;
    while (!(phase == PhaseRefill && g_board->phase != PhaseRefill)) {
        phase = g_board->phase;
        UpdateGame(*g_board, TickSeconds);
        ++ticks;
        ASSERT_LT(ticks, 10000);
    }
    EXPECT_EQ(ticks, LongestRoundTicks);
    EXPECT_EQ(LongestRoundTicks, 1221);
}

// Game 11's first move, cells 7 and 6: the refill comes back to the tiles
// that vanished, round after round; the game does not come to rest.
TEST(SavedGameStates, ACascadeNeedNotEnd)
{
    FreshBoard fresh;
    StartGame(11);
    Click(7);
    UpdateGame(*g_board, TickSeconds);
    Click(6);
    for (int32_t tick = 0; tick < 20 * LongestRoundTicks; ++tick) UpdateGame(*g_board, TickSeconds);
    EXPECT_GT(g_board->phaseFrames, 0);
    const SavedGame now = CurrentGame();
    SavedGame read{Board(), 0, 0, 0};
    std::string reason;
    EXPECT_TRUE(ParseSavedGame(FormatSavedGame(now), read, reason)) << reason;
    EXPECT_TRUE(RoundEndsWhole(now.board, now.randomState));
}

// A round that does not end whole within the longest round is caught by
// playing it forward, whatever the reading checked.
TEST(SavedGameStates, PlayingForwardCatchesARoundThatDoesNotEnd)
{
    FreshBoard fresh;
    Board frozen = *g_board;
    frozen.phase = PhaseFall;
    frozen.phaseFrames = 2;
    frozen.marks[0][0] = MarkHole;
    frozen.inputLocked = true;
    const uint32_t state = g_randomState;
    EXPECT_FALSE(RoundEndsWhole(frozen, 99));
    EXPECT_EQ(g_randomState, state);
    Board holes = *g_board;
    holes.phase = PhaseRefill;
    holes.phaseFrames = 2;
    holes.tiles[0][0] = EmptyTile;
    holes.tiles[0][1] = EmptyTile;
    holes.marks[0][0] = MarkHole;
    holes.inputLocked = true;
    EXPECT_FALSE(RoundEndsWhole(holes, 99));
    EXPECT_TRUE(RoundEndsWhole(*g_board, 99));
}

}  // namespace
