// Window events to the game: the menu bar first, then the board's pointer
// input and the keys that end the game.
#pragma once

#include <cstdint>

struct WindowEvent;

void PostQuit();
// A wait for events that failed (the window layer says why): the game ends
// with status 1.
void EndOnFailedWait();

struct DispatchResult {
    int32_t command;   // a command the main loop carries out (a box, a new game, a restart), or 0
    bool menuChanged;  // the menu bar shows something else now
    bool repaint;      // the window must be drawn again
};

DispatchResult DispatchWindowEvent(const WindowEvent& event);
