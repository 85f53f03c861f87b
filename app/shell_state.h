// The shell's state between events, all in one place: the menu bar, the
// About box, the keyboard's highlight on the board, the input held off
// from the game, where the pointer is and whether the board missed it, whether a quit was asked for, and
// the tick log. ResetShell puts all of it back as the game starts.
#pragma once

#include <cstdint>
#include <cstdio>

#include "app/about.h"
#include "app/board_keys.h"
#include "app/held_input.h"
#include "app/menu.h"
#include "board/board.h"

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
