// The game's start once its window stands: the graphics with the board,
// then the drawing of the menu bar and the boxes.
#pragma once

#include <string>

struct GfxWindow;

// Starts the graphics objects and the board for the window, then the
// interface drawing. False when either fails, with the one line saying why
// in error and nothing of either left behind, the board included: it lives
// on only in a game that runs.
bool StartGraphicsAndInterface(GfxWindow* window, std::string& error);
