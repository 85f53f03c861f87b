// The menu bar's state machine: "File" with "New Game", "Restart" and
// "Exit", "Options" with the three speeds, "Sound" and "Show Frame Rate",
// "Help" with "How to Play", "Hint", "Scores" and "About ...", worked by
// mnemonics, F10, a lone Alt, the arrows, Enter, Escape and the mouse. It
// only decides; platform/shell_view/ shows it, with the options' marks as
// g_options holds them.
#pragma once

#include <cstdint>

#include "platform/shell_view/shell_view.h"

constexpr int32_t CommandAbout = 104;
constexpr int32_t CommandExit = 105;
constexpr int32_t CommandNewGame = 106;
constexpr int32_t CommandRestart = 107;
constexpr int32_t CommandHowToPlay = 108;
constexpr int32_t CommandScores = 109;
constexpr int32_t CommandSpeedNormal = 110;
constexpr int32_t CommandSpeedFast = 111;
constexpr int32_t CommandSpeedInstant = 112;
constexpr int32_t CommandSound = 113;
constexpr int32_t CommandFrameRate = 114;
constexpr int32_t CommandHint = 115;

// What one event did: whether the bar took it (the game must not see it),
// whether what the bar shows changed, and the command chosen (0 for none).
struct MenuOutcome {
    bool consumed;
    bool changed;
    int32_t command;
};

void ResetMenu();
bool MenuActive();

MenuOutcome MenuKeyDown(int32_t key, int32_t mods);
MenuOutcome MenuKeyUp(int32_t key);
// Pointer positions in window pixels.
MenuOutcome MenuPointerDown(int32_t x, int32_t y);
MenuOutcome MenuPointerUp(int32_t x, int32_t y);
MenuOutcome MenuPointerMove(int32_t x, int32_t y);
MenuOutcome MenuFocusLost();

// The command a key pressed with the bar closed stands for, as the items'
// shortcuts say (F2 and Ctrl+N, Ctrl+R, Ctrl+Q, F1, H); 0 for none.
int32_t ShortcutCommand(int32_t key, int32_t mods);

// The mnemonic of a label: the lower-case letter after its '&', or 0.
int32_t MnemonicOf(const char* label);

UiMenuView MenuView();
