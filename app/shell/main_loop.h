// The main loop of the windowed game.
#pragma once

// Runs until a quit request, a stop signal or a failed wait for events;
// returns the exit status: 0, or 1 after a failed wait, which
// WindowLastError() then names.
int RunMainLoop();
