// The shell's state between events, all in one place: the menu bar, the
// About box, the keyboard's highlight on the board, the input held off
// from the game, where the pointer is and whether the board missed it, whether a quit was asked for, and
// the tick log. ResetShell puts all of it back as the game starts. The
// rooms' files that work on it include this header; it includes none of
// them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/board.h"

// The menu bar (app/shell/menu.h).
constexpr int32_t MenuClosed = 0;    // the bar is not in use
constexpr int32_t MenuSelected = 1;  // a title is highlighted, no menu open
constexpr int32_t MenuDropped = 2;   // a title's menu is open

struct MenuBarState {
    int32_t mode;
    int32_t menu;     // the highlighted title while not closed
    int32_t item;     // the highlighted item of the open menu, -1 for none
    bool altAlone;    // Alt is down and no other key or click came since
    bool mouseDrag;   // the left button went down on the bar or a menu and is still down
};

// The modal box open, if any (app/shell/about.h), and which box.
// Which box.
constexpr int32_t BoxAbout = 0;
constexpr int32_t BoxHowToPlay = 1;
constexpr int32_t BoxScores = 2;

struct AboutBoxState {
    bool open;
    bool okArmed;       // the left button went down on OK and is still down
    bool closeArmed;    // the same for the close box
    bool pointerOnOk;
    bool pointerOnClose;
    int32_t kind;       // BoxAbout, BoxHowToPlay or BoxScores
};

// The keyboard's highlight on the board (app/shell/board_keys.h).
struct BoardKeysState {
    int32_t cell;      // the cell the keys highlight; NoCell while the pointer has the highlight
    bool pointerSeen;  // a pointer position has been reported
    int32_t pointerX;  // the pointer's last position, window pixels
    int32_t pointerY;
};

// The input held off from the game (app/shell/held_input.h).
constexpr int32_t MaxHeldKeys = 8;

struct HeldInput {
    int32_t keys[MaxHeldKeys];  // held-off keys, the first keyCount of them
    int32_t keyCount;
    bool pointerReleaseHeld;    // the left button's next release is dropped
};

struct ShellState {
    MenuBarState menu{MenuClosed, 0, -1, false, false};
    AboutBoxState about{false, false, false, false, false, BoxAbout};
    BoardKeysState boardKeys{NoCell, false, 0, 0};
    HeldInput held{};
    bool pointerOutside = false;  // from the pointer leaving the window until it comes back
    bool pointerMissed = false;   // it moved over the client area while a menu or a box had it
    bool quitPosted = false;      // a quit request was made; the main loop ends on it
    int32_t exitStatus = 0;       // the status the game ends with: 1 after a failed wait
    std::FILE* tickLog = nullptr;  // TOLVANE_TICK_LOG's file while the main loop runs
};

extern ShellState g_shell;

// Closes the tick log if it is open and puts everything back as at start-up.
void ResetShell();
