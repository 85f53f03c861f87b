// Keyboard play on the board through the real dispatcher and main loop on
// the scripted window layer: where the highlight starts and how it moves,
// what Space and Return pick, who has the highlight after a pointer move,
// and the keys' meaning while the menu bar or the About box has them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/shell/board_keys.h"
#include "app/shell/dispatch.h"
#include "app/shell/shell_state.h"
#include "board/board.h"
#include "render/draw_cell.h"
#include "tests/doubles/fake_shell.h"
#include "tests/support/test_support.h"

namespace {

// Window pixels of the centre of a board cell: client + the menu bar.
int32_t CellX(int32_t cell) { return 32 + 64 * (cell % 9) + 32; }
int32_t CellY(int32_t cell) { return 48 + 64 * (cell / 9) + 32 + MenuBarHeight; }

// Where the pointer rests below the board, inside the window.
constexpr int32_t BelowX = 600, BelowY = MenuBarHeight + 440;

// One step of a script. Steps come 40 ms apart, so at least one tick runs
// between them and a pick's input lock is gone by the next step, unless
// the step is marked to come at the same millisecond as the one before.
struct Step {
    char kind;  // 'k' key down and up, 'd' down, 'r' repeat, 'u' up, 'M' move, 'C' click, 'L' leave,
                // 'E' enter, 'P' press and release with no move before them, 'W' x more
                // milliseconds pass
    int32_t key;
    int32_t mods;
    int32_t x, y;
    bool sameTime;
};

Step Tap(int32_t key, int32_t mods = 0) { return Step{'k', key, mods, 0, 0, false}; }
Step Hold(int32_t key) { return Step{'d', key, 0, 0, 0, false}; }
Step Repeat(int32_t key) { return Step{'r', key, 0, 0, 0, false}; }
Step Lift(int32_t key) { return Step{'u', key, 0, 0, 0, false}; }
Step MoveTo(int32_t x, int32_t y) { return Step{'M', 0, 0, x, y, false}; }
Step OverCell(int32_t cell) { return MoveTo(CellX(cell), CellY(cell)); }
Step ClickCell(int32_t cell) { return Step{'C', 0, 0, CellX(cell), CellY(cell), false}; }
Step LeaveWindow() { return Step{'L', 0, 0, 0, 0, false}; }
Step EnterWindow() { return Step{'E', 0, 0, 0, 0, false}; }
// A click where the pointer rests: the window reports no move first.
Step ClickInPlace(int32_t cell) { return Step{'P', 0, 0, CellX(cell), CellY(cell), false}; }
Step Wait(int32_t ms) { return Step{'W', 0, 0, ms, 0, false}; }
Step AtOnce(Step step)
{
    step.sameTime = true;
    return step;
}

std::vector<Step> Times(int32_t count, const Step& step) { return std::vector<Step>(count, step); }

std::vector<Step> Then(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

constexpr uint32_t StartMs = 1000;

// Queues the steps and runs the main loop until the quit that follows
// them. True when the steps themselves ended the game before it.
bool RunSteps(const std::vector<Step>& steps)
{
    FakeShell shell(StartMs);
    uint32_t at = StartMs;
    for (const Step& step : steps) {
        if (!step.sameTime) at += 40;
        switch (step.kind) {
        case 'k': shell.Key(at, step.key, step.mods); break;
        case 'd': shell.KeyDown(at, step.key, step.mods); break;
        case 'r': shell.KeyDown(at, step.key, step.mods, true); break;
        case 'u': shell.KeyUp(at, step.key, step.mods); break;
        case 'M': shell.Move(at, step.x, step.y); break;
        case 'C': shell.Click(at, step.x, step.y); break;
        case 'L': shell.Leave(at); break;
        case 'E': shell.Enter(at); break;
        case 'P':
            shell.Press(at, step.x, step.y);
            shell.Release(at + 1, step.x, step.y);
            break;
        case 'W': at += static_cast<uint32_t>(step.x); break;
        }
    }
    shell.Quit(at + 40);
    RunLoggedMainLoop();
    return FakeNowMs() < at + 40;
}

// The cell whose centre the board's cursor is on, or -1.
int32_t CursorCell(const Board& board)
{
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        if (board.cursorX == CellX(cell) && board.cursorY == CellY(cell) - MenuBarHeight) return cell;
    }
    return -1;
}

}  // namespace

TEST(BoardKeys, HighlightPicksAndWhoHasTheKeys)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int32_t keyCell;   // the keys' highlight afterwards; -1: the pointer has it
        int32_t cursorOn;  // the cell whose centre the cursor is on; -1: none
        int32_t selected;
        int32_t score;
        bool quit;  // the steps themselves ended the game
    } cases[] = {
        // Where the first press starts, and that it does not move yet.
        {"first press, pointer parked below the board: cell 0", {MoveTo(BelowX, BelowY), Tap(KeyArrowDown)},
         0, 0, -1, 10, false},
        {"first press, no pointer seen yet: cell 0", {Tap(KeyArrowRight)}, 0, 0, -1, 10, false},
        {"first press, pointer over cell 22: cell 22", {OverCell(22), Tap(KeyArrowRight)}, 22, 22, -1, 10,
         false},
        {"first press, pointer on the board's left edge: cell 0", {MoveTo(32, CellY(22)), Tap(KeyArrowUp)}, 0,
         0, -1, 10, false},
        {"first press, pointer over the menu bar: cell 0", {OverCell(22), MoveTo(300, 5), Tap(KeyArrowLeft)}, 0,
         0, -1, 10, false},
        {"first press, pointer gone from the window: cell 0", {OverCell(22), LeaveWindow(), Tap(KeyArrowDown)},
         0, 0, -1, 10, false},
        // Moves, edges, repeats.
        {"Down x5, Right x4 from below the board: cell 40",
         Then({MoveTo(BelowX, BelowY)}, Then(Times(5, Tap(KeyArrowDown)), Times(4, Tap(KeyArrowRight)))), 40, 40,
         -1, 10, false},
        {"Up and Left stop at cell 0", Then({Tap(KeyArrowDown)}, Then(Times(3, Tap(KeyArrowUp)), Times(3, Tap(KeyArrowLeft)))),
         0, 0, -1, 10, false},
        {"Right stops at the row's end, never wraps", Then({Tap(KeyArrowDown)}, Times(12, Tap(KeyArrowRight))), 8, 8,
         -1, 10, false},
        {"Right and Down stop at cell 53",
         Then({Tap(KeyArrowDown)}, Then(Times(10, Tap(KeyArrowDown)), Times(10, Tap(KeyArrowRight)))), 53, 53, -1, 10,
         false},
        {"a held arrow's repeats move", Then({Tap(KeyArrowDown), Hold(KeyArrowRight)}, Times(3, Repeat(KeyArrowRight))), 4,
         4, -1, 10, false},
        // Picks.
        {"Space picks the highlighted cell for 3 points", {Tap(KeyArrowDown), Tap(KeyArrowRight), Tap(KeySpace)}, 1, 1,
         1, 7, false},
        {"Return picks it too", {Tap(KeyArrowDown), Tap(KeyArrowDown), Tap(KeyReturn)}, 9, 9, 9, 7, false},
        {"a second Space on the same cell deselects it",
         {Tap(KeyArrowDown), Tap(KeySpace), Tap(KeySpace)}, 0, 0, -1, 4, false},
        {"a held Space picks once, however long it repeats",
         Then({Tap(KeyArrowDown), Hold(KeySpace)}, Then(Times(4, Repeat(KeySpace)), {Lift(KeySpace)})), 0, 0, 0, 7,
         false},
        {"Space with the pointer's highlight picks the cell under the pointer", {OverCell(22), Tap(KeySpace)},
         22, 22, 22, 7, false},
        {"Space with nothing highlighted picks nothing", {MoveTo(BelowX, BelowY), Tap(KeySpace)}, -1, -1, -1,
         10, false},
        {"the arrows move while a pick locks input; a Space then is dropped",
         {Tap(KeyArrowDown), Tap(KeySpace), AtOnce(Tap(KeyArrowRight)), AtOnce(Tap(KeySpace))}, 1, 1, 0, 7, false},
        // The pointer and the keys.
        {"a pointer move over the client area takes the highlight back",
         {Tap(KeyArrowDown), Tap(KeyArrowRight), OverCell(30)}, -1, 30, -1, 10, false},
        {"after that the next press starts under the pointer",
         {Tap(KeyArrowDown), Tap(KeyArrowRight), OverCell(30), Tap(KeyArrowRight)}, 30, 30, -1, 10, false},
        {"a pointer move over the menu bar leaves the keys their highlight",
         {Tap(KeyArrowDown), Tap(KeyArrowRight), MoveTo(300, 5), Tap(KeySpace)}, 1, 1, 1, 7, false},
        {"a click picks where the pointer is, whatever the keys highlighted",
         {Tap(KeyArrowDown), Tap(KeyArrowRight), ClickCell(30)}, -1, 30, 30, 7, false},
        {"a click in place picks the cell under the pointer, not the keys' highlight",
         {OverCell(20), Tap(KeyArrowRight), Tap(KeyArrowRight), ClickInPlace(20)}, -1, 20, 20, 7, false},
        // After a box or a menu the board has the pointer where it is now.
        {"a move while the About box is open: a click in place after it picks the cell under the pointer",
         {OverCell(10), Tap('h', ModAlt), Tap('a'), OverCell(30), Tap(KeyReturn), ClickInPlace(30)}, -1, 30, 30,
         7, false},
        {"a move while a menu is open: the cursor follows once it closes",
         {OverCell(10), Tap('h', ModAlt), OverCell(30), Tap(KeyEscape), Tap(KeyEscape)}, -1, 30, -1, 10, false},
        {"the pointer left the window while the About box was open: the cursor stays",
         {OverCell(10), Tap('h', ModAlt), Tap('a'), OverCell(30), LeaveWindow(), Tap(KeyReturn)}, -1, 10, -1, 10,
         false},
        {"the pointer left and came back while the About box was open: the cursor follows",
         {OverCell(10), Tap('h', ModAlt), Tap('a'), LeaveWindow(), EnterWindow(), OverCell(31), Tap(KeyReturn)},
         -1, 31, -1, 10, false},
        {"no move while the About box was open: the keys keep their highlight",
         {OverCell(22), Tap(KeyArrowRight), Tap(KeyArrowRight), Tap('h', ModAlt), Tap('a'), Tap(KeyReturn),
          Tap(KeySpace)},
         23, 23, 23, 7, false},
        // The menu bar and the About box keep their keys.
        {"F10 selects the bar: the arrows are the bar's, Escape closes it, Escape again ends the game",
         {Tap(KeyF10), Tap(KeyArrowRight), Tap(KeyArrowLeft), Tap(KeyEscape), Tap(KeyEscape)}, -1, -1, -1, 10, true},
        {"with the bar selected Space is the bar's, Escape gives the keys back",
         {Tap(KeyF10), Tap(KeySpace), Tap(KeyEscape), Tap(KeyArrowDown)}, 0, 0, -1, 10, false},
        {"an open menu takes Up and Return: File, Exit",
         {Tap(KeyArrowDown), Tap('f', ModAlt), Tap(KeyArrowUp), Tap(KeyReturn)}, 0, 0, -1, 10, true},
        {"the About box takes the arrows, and the Return that closes it picks nothing",
         {Tap(KeyArrowDown), Tap('h', ModAlt), Tap('a'), Tap(KeyArrowRight), Tap(KeyArrowDown), Tap(KeyReturn)}, 0, 0, -1,
         10, false},
        {"Escape with the keys' highlight ends the game", {Tap(KeyArrowDown), Tap(KeyEscape)}, 0, 0, -1, 10, true},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        EXPECT_EQ(RunSteps(c.steps), c.quit) << c.name;
        EXPECT_EQ(g_shell.boardKeys.cell, c.keyCell) << c.name;
        EXPECT_EQ(CursorCell(fresh.board), c.cursorOn) << c.name;
        EXPECT_EQ(fresh.board.selectedCell, c.selected) << c.name;
        EXPECT_EQ(fresh.board.score, c.score) << c.name;
    }
}

// A pick from the keys is a release at the cell's centre: the whole move
// the keys make (the swap, its cascade, the score, the random tiles grown
// in) is the one two clicks make.
TEST(BoardKeys, KeysPlayTheSameMoveAsClicksOnTheCellCentres)
{
    struct Played {
        int32_t tiles[BoardRows][BoardColumns];
        int32_t score, selected, previous, phase, phaseFrames;
        bool locked;
    };
    auto play = [](const std::vector<Step>& steps) {
        FreshBoard fresh;
        // Time for the move and its cascade to play out.
        RunSteps(Then(steps, {Wait(50000)}));
        Played played{};
        std::memcpy(played.tiles, fresh.board.tiles, sizeof played.tiles);
        played.score = fresh.board.score;
        played.selected = fresh.board.selectedCell;
        played.previous = fresh.board.previousCell;
        played.phase = fresh.board.phase;
        played.phaseFrames = fresh.board.phaseFrames;
        played.locked = fresh.board.inputLocked;
        return played;
    };
    const Played clicked = play({ClickCell(40), ClickCell(41)});
    const Played keyed = play(Then({MoveTo(BelowX, BelowY)},
                                   Then(Times(5, Tap(KeyArrowDown)),
                                        Then(Times(4, Tap(KeyArrowRight)), {Tap(KeySpace), Tap(KeyArrowRight), Tap(KeySpace)}))));
    EXPECT_NE(clicked.score, 10 - 6) << "the clicks made no move";
    EXPECT_FALSE(clicked.locked) << "the move has not played out";
    EXPECT_EQ(std::memcmp(keyed.tiles, clicked.tiles, sizeof keyed.tiles), 0);
    EXPECT_EQ(keyed.score, clicked.score);
    EXPECT_EQ(keyed.selected, clicked.selected);
    EXPECT_EQ(keyed.previous, clicked.previous);
    EXPECT_EQ(keyed.phase, clicked.phase);
    EXPECT_EQ(keyed.phaseFrames, clicked.phaseFrames);
    EXPECT_EQ(keyed.locked, clicked.locked);
}

// The cell pass draws the keys' highlight as the pointer's, in the hover
// band, and no other cell there.
TEST(BoardKeys, TheHighlightIsTheBoardsHover)
{
    FreshBoard fresh;
    RunSteps({MoveTo(BelowX, BelowY), Tap(KeyArrowDown), Tap(KeyArrowDown), Tap(KeyArrowRight)});
    std::vector<int32_t> hovered;
    for (const CellDraw& draw : RecordedCellDraws()) {
        if (draw.band == BandHover) hovered.push_back(CellOf(draw));
    }
    EXPECT_EQ(hovered, std::vector<int32_t>{10});
}
