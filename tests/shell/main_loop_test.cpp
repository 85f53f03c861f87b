// The main loop on the scripted window layer: its schedule of ticks and
// waits, the quit request, the menu bar and the About box standing the game
// still, and which input reaches the board.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/about.h"
#include "app/shell/choose_option.h"
#include "app/shell/dispatch.h"
#include "app/play/loop.h"
#include "app/shell/main_loop.h"
#include "app/shell/menu.h"
#include "app/play/options.h"
#include "app/shell/shell_state.h"
#include "board/board.h"
#include "board/game.h"
#include "app/play/tick.h"
#include "tests/doubles/graphics_record.h"
#include "render/draw_cell.h"
#include "tests/doubles/fake_shell.h"
#include "tests/support/test_support.h"

namespace {

// Window pixels of the centre of a board cell: client + the menu bar.
int32_t CellX(int32_t cell) { return 32 + 64 * (cell % 9) + 32; }
int32_t CellY(int32_t cell) { return 48 + 64 * (cell / 9) + 32 + MenuBarHeight; }

// The frame rate on the HUD line of the last frame drawn.
std::string LastFrameRate()
{
    for (const GfxCall& call : RecordedCalls()) {
        if (call.kind == GfxCallKind::DrawText) return call.text.substr(call.text.rfind(' ') + 1);
    }
    return "";
}

// The band the last frame drew a board cell in, -1 when it did not draw it.
int32_t LastBandOf(int32_t cell)
{
    int32_t band = -1;
    for (const CellDraw& draw : RecordedCellDraws()) {
        if (draw.scale == 1.0f && CellOf(draw) == cell) band = draw.band;
    }
    return band;
}

std::vector<uint32_t> Spacings(const std::vector<uint32_t>& ticks)
{
    std::vector<uint32_t> spacing;
    for (size_t i = 1; i < ticks.size(); ++i) spacing.push_back(ticks[i] - ticks[i - 1]);
    return spacing;
}

}  // namespace

TEST(MainLoop, TicksSeventeenMillisecondsApartAndWaitsInBetween)
{
    FreshBoard fresh;
    // A board in motion: every tile vanishes, one after another, for
    // longer than the run.
    for (auto& row : fresh.board.marks) {
        for (int32_t& mark : row) mark = MarkVanish;
    }
    fresh.board.phase = PhaseVanish;
    fresh.board.phaseFrames = BoardCells + 1;
    fresh.board.inputLocked = true;
    FakeShell shell(1000);
    shell.Quit(2000);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    EXPECT_FALSE(g_fakeStarved);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.front(), 1000u);
    for (uint32_t spacing : Spacings(ticks)) EXPECT_EQ(spacing, 17u);
    EXPECT_EQ(ticks.size(), 59u);  // 1000, 1017, ..., 1986
    // Each tick is reached by one wait for exactly the time it needs, not
    // by polling the clock.
    EXPECT_LE(g_fakeTimedWaits, static_cast<int32_t>(ticks.size()));
    for (int32_t timeout : g_fakeWaitTimeouts) EXPECT_EQ(timeout, 17);
    EXPECT_LE(g_fakePolls, 3 * static_cast<int32_t>(ticks.size()));
}

TEST(MainLoop, QuitPassDoesNotTickEvenWhenTheTickIsDue)
{
    FreshBoard fresh;
    FakeShell shell(1000);
    // The quit request arrives exactly when the second tick falls due.
    shell.Quit(1017);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    EXPECT_EQ(ticks, (std::vector<uint32_t>{1000}));
    EXPECT_TRUE(g_shell.quitPosted);
}

TEST(MainLoop, QuitRequests)
{
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        bool quits;
    } cases[] = {
        {"Escape", [](FakeShell& s) { s.Key(1100, KeyEscape); }, true},
        {"the close box", [](FakeShell& s) { s.Quit(1100); }, true},
        {"Alt+F4", [](FakeShell& s) { s.Key(1100, KeyF4, ModAlt); }, true},
        {"File, Exit by mnemonics", [](FakeShell& s) {
             s.Key(1100, 'f', ModAlt);
             s.Key(1200, 'x');
         }, true},
        {"File, Exit by the mouse", [](FakeShell& s) {
             s.Click(1100, 10, 10);
             s.Click(1200, 20, 75);
         }, true},
        {"Ctrl+Q", [](FakeShell& s) { s.Key(1100, 'q', ModCtrl); }, true},
        {"Ctrl+Q in How to Play", [](FakeShell& s) {
             s.Key(1100, KeyF1);
             s.Key(1200, 'q', ModCtrl);
         }, true},
        {"Escape closes How to Play, not the game", [](FakeShell& s) {
             s.Key(1100, KeyF1);
             s.Key(1200, KeyEscape);
         }, false},
        {"Alt+Escape is the bar's, not a quit", [](FakeShell& s) { s.Key(1100, KeyEscape, ModAlt); },
         false},
        {"another key", [](FakeShell& s) { s.Key(1100, 'q'); }, false},
        {"Escape closes an open menu, not the game", [](FakeShell& s) {
             s.Key(1100, 'h', ModAlt);
             s.Key(1200, KeyEscape);
             s.Key(1300, KeyEscape);
         }, false},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        FakeShell shell(1000);
        c.script(shell);
        RunLoggedMainLoop();
        // A run that did not quit ends when the script runs dry.
        EXPECT_EQ(!g_fakeStarved, c.quits) << c.name;
        EXPECT_EQ(fresh.board.score, 10) << c.name;
    }
}

TEST(MainLoop, NewGameRestartAndTheBoxesFromTheKeysAndTheMenus)
{
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        int32_t game;         // the game on the board at the end
        int32_t titleGame;    // the game the title was last given, 0 for untouched
        const char* box;      // the caption of the box shown, null for none
    } cases[] = {
        {"F2", [](FakeShell& s) { s.Key(1100, KeyF2); }, 2, 2, nullptr},
        {"F2, Ctrl+N", [](FakeShell& s) {
             s.Key(1100, KeyF2);
             s.Key(1200, 'n', ModCtrl);
         }, 3, 3, nullptr},
        {"F2, Ctrl+R", [](FakeShell& s) {
             s.Key(1100, KeyF2);
             s.Click(1150, 200, 200);
             s.Key(1200, 'r', ModCtrl);
         }, 2, 2, nullptr},
        {"File, New Game by mnemonics", [](FakeShell& s) {
             s.Key(1100, 'f', ModAlt);
             s.Key(1200, 'n');
         }, 2, 2, nullptr},
        {"F1", [](FakeShell& s) { s.Key(1100, KeyF1); }, 1, 0, "How to Play"},
        {"Help, Scores", [](FakeShell& s) {
             s.Key(1100, 'h', ModAlt);
             s.Key(1200, 's');
         }, 1, 0, "Scores"},
        {"a held F2 starts one game", [](FakeShell& s) {
             s.KeyDown(1100, KeyF2);
             s.KeyDown(1150, KeyF2, 0, true);
             s.KeyUp(1200, KeyF2);
         }, 2, 2, nullptr},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        g_gameNumber = 1;
        g_highestGame = 1;
        FakeShell shell(1000);
        c.script(shell);
        RunLoggedMainLoop();
        EXPECT_EQ(g_gameNumber, c.game) << c.name;
        EXPECT_EQ(g_fakeTitleGame, c.titleGame) << c.name;
        if (c.box == nullptr) {
            EXPECT_EQ(g_fakeBoxTitle, nullptr) << c.name;
        } else {
            EXPECT_STREQ(g_fakeBoxTitle, c.box) << c.name;
        }
        // A new game or a restart deals the game's start board, at rest.
        EXPECT_EQ(fresh.board.score, 10) << c.name;
        EXPECT_EQ(fresh.board.tiles[0][1], c.game == 1 ? 0 : c.game == 2 ? 6 : fresh.board.tiles[0][1]) << c.name;
    }
    g_gameNumber = 1;
    g_highestGame = 1;
}

TEST(MainLoop, FullscreenKeysToggleWithoutTouchingTheMenuBarOrTheGame)
{
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        int32_t toggles;
        bool menuOpenAfter;
    } cases[] = {
        {"F11", [](FakeShell& s) { s.Key(1100, KeyF11); }, 1, false},
        {"F11 twice", [](FakeShell& s) {
             s.Key(1100, KeyF11);
             s.Key(1200, KeyF11);
         }, 2, false},
        {"a held F11 toggles once", [](FakeShell& s) {
             s.KeyDown(1100, KeyF11);
             s.KeyDown(1130, KeyF11, 0, true);
             s.KeyDown(1160, KeyF11, 0, true);
             s.KeyUp(1200, KeyF11);
         }, 1, false},
        {"Alt+Enter, and its Alt selects no menu", [](FakeShell& s) {
             s.KeyDown(1100, KeyAlt, ModAlt);
             s.Key(1150, KeyReturn, ModAlt);
             s.KeyUp(1200, KeyAlt);
         }, 1, false},
        {"Enter alone is no toggle", [](FakeShell& s) { s.Key(1100, KeyReturn); }, 0, false},
        {"Ctrl+Alt+Enter is no toggle", [](FakeShell& s) { s.Key(1100, KeyReturn, ModAlt | ModCtrl); }, 0,
         false},
        {"F11 with a menu open leaves it open", [](FakeShell& s) {
             s.Key(1100, 'h', ModAlt);
             s.Key(1200, KeyF11);
         }, 1, true},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        FakeShell shell(1000);
        c.script(shell);
        RunLoggedMainLoop();
        EXPECT_EQ(g_fakeFullscreenToggles, c.toggles) << c.name;
        EXPECT_EQ(MenuActive(), c.menuOpenAfter) << c.name;
        EXPECT_EQ(fresh.board.score, 10) << c.name;
        EXPECT_TRUE(g_fakeStarved) << c.name << ": the game must not quit";
    }
}

TEST(MainLoop, OpenMenuStandsTheGameStillAndTheGapIsOneInterval)
{
    FreshBoard fresh;
    FakeShell shell(1000);
    shell.Key(1005, KeyF10);
    shell.Key(1100, KeyArrowRight);  // redrawn without a tick
    shell.Key(1500, KeyEscape);
    shell.Quit(1600);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    ASSERT_GE(ticks.size(), 3u);
    EXPECT_EQ(ticks[0], 1000u);
    EXPECT_EQ(ticks[1], 1500u);
    EXPECT_EQ(ticks[2], 1517u);
    // Drawn again for F10 and for Right, while no tick ran; Escape closes
    // the bar, and the tick that follows draws the frame.
    EXPECT_EQ(g_fakeRedraws, 2);
    EXPECT_FALSE(MenuActive());
}

TEST(MainLoop, AboutBoxStandsTheGameStillAndHoldsItsInputOff)
{
    FreshBoard fresh;
    FakeShell shell(1000);
    shell.Move(1001, CellX(10), CellY(10));
    shell.Key(1010, 'h', ModAlt);
    shell.KeyDown(1020, 'a');
    // Clicks on the board and keys while the box is open.
    shell.Click(1100, CellX(10), CellY(10));
    shell.Press(1150, CellX(11), CellY(11));
    shell.Key(1200, 'q');
    shell.KeyDown(1300, KeyReturn);  // closes the box
    // What follows the box: the repeat of its Enter, the release of the
    // press made over it, and the release of the 'a' that opened it.
    shell.KeyDown(1310, KeyReturn, 0, true);
    shell.KeyUp(1320, KeyReturn);
    shell.Release(1330, CellX(11), CellY(11));
    shell.KeyUp(1340, 'a');
    shell.Quit(1400);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    EXPECT_TRUE(g_fakeAboutShown);
    EXPECT_FALSE(g_shell.about.open);
    // Ticks stop from the menu at 1010 until the box has closed at 1300.
    ASSERT_GE(ticks.size(), 2u);
    for (uint32_t at : ticks) EXPECT_TRUE(at <= 1010 || at >= 1300) << at;
    EXPECT_NE(std::find(ticks.begin(), ticks.end(), 1300u), ticks.end());
    // Nothing reached the board.
    EXPECT_EQ(fresh.board.selectedCell, -1);
    EXPECT_EQ(fresh.board.score, 10);
}

TEST(MainLoop, PointerInputReachesTheBoardOnlyOverTheClientArea)
{
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        int32_t cursorX, cursorY, selected, score;
    } cases[] = {
        {"a move over the client area, in client coordinates",
         [](FakeShell& s) { s.Move(1100, 300, 200); }, 300, 180, -1, 10},
        {"a move over the menu bar keeps the last cursor", [](FakeShell& s) {
             s.Move(1100, 300, 200);
             s.Move(1200, 300, 5);
         }, 300, 180, -1, 10},
        {"a click on a cell picks it", [](FakeShell& s) { s.Click(1100, CellX(10), CellY(10)); },
         CellX(10), CellY(10) - MenuBarHeight, 10, 7},
        {"a press alone picks nothing", [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Press(1110, CellX(10), CellY(10));
         }, CellX(10), CellY(10) - MenuBarHeight, -1, 10},
        // In a window larger than the picture the margins map outside it.
        {"a click in the margin beside a cell picks nothing", [](FakeShell& s) {
             s.Move(1100, CellX(9), CellY(9));
             s.Click(1200, -1, CellY(9));
         }, CellX(9), CellY(9) - MenuBarHeight, -1, 10},
        {"a click in the margin below the board picks nothing", [](FakeShell& s) {
             s.Move(1100, CellX(49), CellY(49));
             s.Click(1200, CellX(49), 480);
         }, CellX(49), CellY(49) - MenuBarHeight, -1, 10},
        {"a release over the bar is not the game's", [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Release(1110, 300, 5);
         }, CellX(10), CellY(10) - MenuBarHeight, -1, 10},
        // The board then has the pointer where it is now.
        {"the click that closes an open menu picks nothing", [](FakeShell& s) {
             s.Key(1100, 'f', ModAlt);
             s.Click(1200, CellX(10), CellY(10));
         }, CellX(10), CellY(10) - MenuBarHeight, -1, 10},
        {"a press and release with no move before them pick the cell under them", [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Press(1200, CellX(11), CellY(11));
             s.Release(1210, CellX(12), CellY(12));
         }, CellX(12), CellY(12) - MenuBarHeight, 12, 7},
        {"a press on the bar released over a cell picks nothing", [](FakeShell& s) {
             s.Press(1100, 300, 5);
             s.Move(1110, CellX(10), CellY(10));
             s.Release(1120, CellX(10), CellY(10));
         }, CellX(10), CellY(10) - MenuBarHeight, -1, 10},
        // The window layer reports such a release at the window's edge,
        // where the pointer was last seen inside.
        {"a press on a cell released outside the window picks nothing", [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Press(1110, CellX(10), CellY(10));
             s.Leave(1120);
             s.Release(1130, 639, 479);
         }, CellX(10), CellY(10) - MenuBarHeight, -1, 10},
        {"a release outside the window at the last position inside picks nothing",
         [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Press(1110, CellX(10), CellY(10));
             s.Leave(1120);
             s.Release(1130, CellX(10), CellY(10));
         }, CellX(10), CellY(10) - MenuBarHeight, -1, 10},
        {"a press dragged out and back in is released over the cell", [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Press(1110, CellX(10), CellY(10));
             s.Leave(1120);
             s.Enter(1130);
             s.Release(1140, CellX(10), CellY(10));
         }, CellX(10), CellY(10) - MenuBarHeight, 10, 7},
        {"after a release outside the window the next click counts", [](FakeShell& s) {
             s.Move(1100, CellX(10), CellY(10));
             s.Press(1110, CellX(10), CellY(10));
             s.Leave(1120);
             s.Release(1130, 639, 479);
             s.Click(1200, CellX(11), CellY(11));
         }, CellX(11), CellY(11) - MenuBarHeight, 11, 7},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        FakeShell shell(1000);
        c.script(shell);
        shell.Quit(1500);
        RunLoggedMainLoop();
        EXPECT_EQ(fresh.board.cursorX, c.cursorX) << c.name;
        EXPECT_EQ(fresh.board.cursorY, c.cursorY) << c.name;
        EXPECT_EQ(fresh.board.selectedCell, c.selected) << c.name;
        EXPECT_EQ(fresh.board.score, c.score) << c.name;
    }
}

TEST(MainLoop, TicksKeepTheirScheduleUnderAnEndlessFloodOfEvents)
{
    FreshBoard fresh;
    FakeShell shell(1000);
    // For a second a pointer move is always waiting, 20 of them a
    // millisecond; a click arrives in the middle of it.
    shell.Flood(1100, 2100, 20);
    shell.Click(1500, CellX(10), CellY(10));
    shell.Quit(2200);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    EXPECT_FALSE(g_fakeStarved);
    // Every event was dispatched, in order: the click picked its cell, and
    // the cursor is where the flood's last move put it.
    EXPECT_EQ(g_fakeFloodTaken, 20000);
    EXPECT_EQ(fresh.board.selectedCell, 10);
    EXPECT_EQ(fresh.board.score, 7);
    EXPECT_EQ(fresh.board.cursorX, 100 + 19999 % 400);
    EXPECT_EQ(fresh.board.cursorY, 300 - MenuBarHeight);
    // And no tick came late while the events kept coming: the first
    // within a tick of the flood's start (which woke the loop at rest), the
    // others 17 ms apart.
    const auto first = std::find_if(ticks.begin(), ticks.end(), [](uint32_t at) { return at >= 1100; });
    ASSERT_NE(first, ticks.end());
    EXPECT_LE(*first, 1100u + TickMs);
    int32_t during = 0;
    for (auto at = first + 1; at != ticks.end() && *at <= 2100; ++at) {
        ++during;
        EXPECT_EQ(*at - *(at - 1), 17u) << "tick at " << *at;
    }
    EXPECT_GE(during, 1000 / 17 - 1);
}

TEST(MainLoop, EveryReleaseEndsTheMenuBarsDrag)
{
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        int32_t mode;  // the bar after the script and a lone Alt tap
    } cases[] = {
        {"a click on the bar's empty part", [](FakeShell& s) { s.Click(1100, 300, 5); },
         MenuSelected},
        {"a click on the open menu's title, which closes it", [](FakeShell& s) {
             s.Key(1100, 'f', ModAlt);
             s.Click(1200, 15, 10);
         }, MenuSelected},
        {"a click on the client area with the bar closed", [](FakeShell& s) {
             s.Click(1100, CellX(10), CellY(10));
         }, MenuSelected},
        {"a press on a title released outside the window", [](FakeShell& s) {
             s.Move(1100, 15, 10);
             s.Press(1110, 15, 10);
             s.Leave(1120);
             s.Release(1130, 15, 0);
         }, MenuSelected},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        FakeShell shell(1000);
        c.script(shell);
        shell.KeyDown(1400, KeyAlt);
        shell.KeyUp(1410, KeyAlt);
        RunLoggedMainLoop();
        EXPECT_EQ(g_shell.menu.mode, c.mode) << c.name;
        EXPECT_FALSE(g_shell.menu.mouseDrag) << c.name;
    }
}

TEST(MainLoop, ReleaseOutsideTheWindowIsNotTheMenuBars)
{
    FreshBoard fresh;
    FakeShell shell(1000);
    // A press on "File" dragged up out of the window: the release, reported
    // at the window's top edge over the title, gives the menu up.
    shell.Move(1100, 15, 10);
    shell.Press(1110, 15, 10);
    shell.Leave(1120);
    shell.Release(1130, 15, 0);
    shell.Quit(1500);
    RunLoggedMainLoop();
    EXPECT_EQ(g_shell.menu.mode, MenuClosed);
    EXPECT_EQ(fresh.board.score, 10);
}

TEST(MainLoop, AtRestTheLoopSleepsUntilTheNextEventAndWakesOnTime)
{
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        std::vector<uint32_t> ticks;
        int32_t hovered;   // the cell the last frame shows in the hover band
        int32_t selected;  // the cell the last frame shows picked
    } cases[] = {
        // The first tick reads the whole clock as its interval, the second
        // is on time and leaves the frame every later tick would draw.
        {"nothing happens", [](FakeShell&) {}, {1000, 1017}, -1, -1},
        // After a long sleep the tick follows the move at once.
        {"a pointer move after a long rest",
         [](FakeShell& s) { s.Move(5000, CellX(13), CellY(13)); }, {1000, 1017, 5000}, 13, -1},
        // Moves within a tick of the last one keep the schedule.
        {"a pointer move soon after a tick", [](FakeShell& s) {
             s.Move(1020, CellX(13), CellY(13));
             s.Move(1030, CellX(14), CellY(14));
         }, {1000, 1017, 1034}, 14, -1},
        // The move wakes the loop; the press and release that came with it
        // are taken before the tick, which shows the pick and unlocks.
        {"a click after a long rest", [](FakeShell& s) { s.Click(5000, CellX(10), CellY(10)); },
         {1000, 1017, 5000}, -1, 10},
        // The menu's time arrives as one interval, then a tick on time.
        {"the menu opened from rest", [](FakeShell& s) {
             s.Key(5000, KeyF10);
             s.Key(5500, KeyEscape);
         }, {1000, 1017, 5500, 5517}, -1, -1},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        FakeShell shell(1000);
        c.script(shell);
        shell.Quit(9000);
        const std::vector<uint32_t> ticks = RunLoggedMainLoop();
        EXPECT_EQ(ticks, c.ticks) << c.name;
        // Asleep, the loop waits with no timeout: a timed wait is one for a
        // tick, not a wake-up now and then.
        EXPECT_LE(g_fakeTimedWaits, static_cast<int32_t>(ticks.size())) << c.name;
        EXPECT_EQ(LastFrameRate(), "58.8") << c.name;
        if (c.hovered >= 0) {
            EXPECT_EQ(LastBandOf(c.hovered), BandHover) << c.name;
        }
        EXPECT_EQ(fresh.board.selectedCell, c.selected) << c.name;
        EXPECT_TRUE(AtRest(fresh.board)) << c.name;
    }
}

TEST(MainLoop, TicksGoOnThroughAWholeMoveAndStopOnceTheBoardIsAtRest)
{
    FreshBoard fresh;
    FakeShell shell(1000);
    shell.Click(1100, CellX(10), CellY(10));
    shell.Click(1200, CellX(11), CellY(11));
    shell.Quit(60000);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    ASSERT_GE(ticks.size(), 3u);
    // The swap and its cascade run on a tick every 17 ms from the second
    // click, which woke the loop, to the end...
    const auto moveStart = std::find(ticks.begin(), ticks.end(), 1200u);
    ASSERT_NE(moveStart, ticks.end());
    for (auto at = moveStart + 1; at != ticks.end(); ++at) EXPECT_EQ(*at - *(at - 1), 17u) << *at;
    // ...which is long before the quit: the loop has slept since.
    EXPECT_GT(fresh.board.score, 10 - 6);
    EXPECT_TRUE(AtRest(fresh.board));
    EXPECT_LT(ticks.back(), 50000u);
    EXPECT_EQ(LastFrameRate(), "58.8");
}

// A stop signal ends the game with status 0 wherever it stands, even when
// its wake-up comes as an event of no meaning; a wait for events that fails
// ends it with status 1, and is not tried again and again.
TEST(MainLoop, StopSignalsAndFailedWaitsEndTheGame)
{
    struct Case {
        const char* name;
        void (*where)(FakeShell&);
        bool signal;  // else the waits fail
        int status;
    };
    auto atRest = [](FakeShell& s) { s.Move(1001, CellX(10), CellY(10)); };
    auto fileMenu = [](FakeShell& s) { s.Key(1100, 'f', ModAlt); };
    auto aboutBox = [](FakeShell& s) {
        s.Key(1100, 'h', ModAlt);
        s.Key(1150, 'a');
    };
    const Case cases[] = {
        {"a signal at rest", atRest, true, 0},
        {"a signal with the File menu open", fileMenu, true, 0},
        {"a signal with the About box open", aboutBox, true, 0},
        {"a failed wait at rest", atRest, false, 1},
        {"a failed wait with the File menu open", fileMenu, false, 1},
        {"a failed wait with the About box open", aboutBox, false, 1},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        FakeShell shell(1000);
        c.where(shell);
        if (c.signal) {
            shell.Signal(1500);
        } else {
            shell.FailWaits(1500);
        }
        EXPECT_EQ(RunMainLoop(), c.status) << c.name;
        EXPECT_TRUE(g_shell.quitPosted) << c.name;
        EXPECT_FALSE(g_fakeStarved) << c.name << ": the loop went on waiting";
        EXPECT_EQ(g_fakeFailedWaits, c.signal ? 0 : 1) << c.name;
        EXPECT_EQ(FakeNowMs(), 1500u) << c.name;
        EXPECT_FALSE(g_shell.about.open) << c.name;
    }
}

namespace {

// The hint's frames as the overlay was asked to show them: the two cells
// under them, or none; -2 for the line that says there is no swap.
std::vector<int32_t> HintCells(const UiHintView& view)
{
    if (view.line != nullptr) return {-2};
    std::vector<int32_t> cells;
    for (int32_t i = 0; i < view.cellCount; ++i) {
        const GfxRect& r = view.cells[i];
        EXPECT_EQ(r.right - r.left, 64);
        EXPECT_EQ(r.bottom - r.top, 64);
        cells.push_back(((r.top - MenuBarHeight - 48) / 64) * 9 + (r.left - 32) / 64);
    }
    return cells;
}

}  // namespace

TEST(MainLoop, TheHintShowsForThreeSecondsOrUntilTheNextClickOrKeyAndChangesNothing)
{
    struct Shown {
        uint32_t atMs;
        std::vector<int32_t> cells;
    };
    struct Case {
        const char* name;
        void (*script)(FakeShell&);
        std::vector<Shown> shown;
    } cases[] = {
        // On the dealt board of game 1 the swap of 29 and 30 links the most.
        {"H, left alone", [](FakeShell& s) { s.Key(1100, 'h'); }, {{1100, {29, 30}}, {4100, {}}}},
        {"Help > Hint", [](FakeShell& s) {
             s.Key(1100, 'h', ModAlt);
             s.Key(1200, 'i');
         }, {{1200, {29, 30}}, {4200, {}}}},
        {"H, then a key", [](FakeShell& s) {
             s.Key(1100, 'h');
             s.Key(1500, 'x');
         }, {{1100, {29, 30}}, {1500, {}}}},
        {"H, then a press", [](FakeShell& s) {
             s.Key(1100, 'h');
             s.Press(2000, 400, 20);
             s.Release(2010, 400, 20);
         }, {{1100, {29, 30}}, {2000, {}}}},
        {"a modifier alone and a repeat of H leave it", [](FakeShell& s) {
             s.KeyDown(1100, 'h');
             s.KeyDown(1300, 'h', 0, true);
             s.KeyUp(1400, 'h');
             s.Key(1500, KeyUnknown);
         }, {{1100, {29, 30}}, {4100, {}}}},
        {"H again starts its three seconds again", [](FakeShell& s) {
             s.Key(1100, 'h');
             s.Key(2000, 'h');
         }, {{1100, {29, 30}}, {2000, {29, 30}}, {5000, {}}}},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        const Board start = fresh.board;
        FakeShell shell(1000);
        c.script(shell);
        shell.Quit(9000);
        RunLoggedMainLoop();
        ASSERT_EQ(g_fakeHintsShown.size(), c.shown.size()) << c.name;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(g_fakeHintsShown[i].atMs, c.shown[i].atMs) << c.name << ", " << i;
            EXPECT_EQ(HintCells(g_fakeHintsShown[i].view), c.shown[i].cells) << c.name << ", " << i;
        }
        // The board is the dealt one still: a hint costs nothing.
        EXPECT_EQ(fresh.board.score, start.score) << c.name;
        EXPECT_EQ(std::memcmp(fresh.board.tiles, start.tiles, sizeof start.tiles), 0) << c.name;
        EXPECT_FALSE(g_fakeStarved) << c.name;
    }
}

// Asked while a move plays out, the hint waits for the board to rest and
// shows the resting board's best swap then; the move ends as without it.
TEST(MainLoop, AHintAskedDuringAMoveShowsOnceTheBoardRests)
{
    Board rested;
    for (const bool ask : {false, true}) {
        FreshBoard fresh;
        FakeShell shell(1000);
        shell.Click(1100, CellX(10), CellY(10));
        shell.Click(1150, CellX(11), CellY(11));
        if (ask) shell.Key(1300, 'h');
        shell.Quit(60000);
        RunLoggedMainLoop();
        if (!ask) {
            rested = fresh.board;
            EXPECT_TRUE(g_fakeHintsShown.empty());
            continue;
        }
        EXPECT_EQ(std::memcmp(fresh.board.tiles, rested.tiles, sizeof rested.tiles), 0);
        EXPECT_EQ(fresh.board.score, rested.score);
        ASSERT_EQ(g_fakeHintsShown.size(), 2u);
        // The first move of game 1 cascades for half a minute.
        EXPECT_GT(g_fakeHintsShown[0].atMs, 20000u);
        EXPECT_EQ(HintCells(g_fakeHintsShown[0].view), (std::vector<int32_t>{10, 11}));
        EXPECT_EQ(g_fakeHintsShown[1].atMs, g_fakeHintsShown[0].atMs + 3000);
        EXPECT_TRUE(HintCells(g_fakeHintsShown[1].view).empty());
    }
}

// The Options menu's items set the options and keep them in the settings
// file at once; at Instant the move then plays out within one frame.
TEST(MainLoop, OptionsChosenFromTheMenuAreSetAndKept)
{
    const Options kept = g_options;
    const std::string path = ::testing::TempDir() + "/options-settings-" + std::to_string(getpid());
    g_settingsPath = path;
    FreshBoard fresh;
    FakeShell shell(1000);
    shell.Key(1100, 'o', ModAlt);
    shell.Key(1200, 'i');
    shell.Key(1300, 'o', ModAlt);
    shell.Key(1400, 'r');
    shell.Key(1500, 'o', ModAlt);
    shell.Key(1600, 's');
    shell.Click(2000, CellX(10), CellY(10));
    shell.Click(2100, CellX(11), CellY(11));
    shell.Quit(3000);
    const std::vector<uint32_t> ticks = RunLoggedMainLoop();
    EXPECT_EQ(g_options.speed, SpeedInstant);
    EXPECT_FALSE(g_options.frameRate);
    EXPECT_FALSE(g_options.sound);
    // The move of about 1,700 ticks came to rest by the end, in a second.
    EXPECT_TRUE(AtRest(fresh.board));
    EXPECT_EQ(fresh.board.score, 154);
    EXPECT_LT(ticks.size(), 20u);
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\nspeed instant\nsound off\nframe-rate off\n"), std::string::npos) << text;
    std::remove(path.c_str());
    g_settingsPath.clear();
    g_options = kept;
}

// Where no swap links anything, H says so in a line over the board.
TEST(MainLoop, WithNoSwapToShowTheHintIsALineOverTheBoard)
{
    FreshBoard fresh;
    FillWith(fresh.board, 0);
    FakeShell shell(1000);
    shell.Key(1100, 'h');
    shell.Quit(9000);
    RunLoggedMainLoop();
    ASSERT_EQ(g_fakeHintsShown.size(), 2u);
    const UiHintView& shown = g_fakeHintsShown[0].view;
    EXPECT_EQ(shown.cellCount, 0);
    ASSERT_NE(shown.line, nullptr);
    EXPECT_STREQ(shown.line, "No swap makes a link.");
    // The box lies over the board's middle.
    EXPECT_LT(shown.lineBox.left, 320);
    EXPECT_GT(shown.lineBox.right, 320);
    EXPECT_LT(shown.lineBox.top, MenuBarHeight + 48 + 192);
    EXPECT_GT(shown.lineBox.bottom, MenuBarHeight + 48 + 192);
    EXPECT_EQ(g_fakeHintsShown[1].atMs, 4100u);
    EXPECT_EQ(g_fakeHintsShown[1].view.line, nullptr);
}
