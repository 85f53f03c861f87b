// The main loop of the windowed game.
#pragma once

// Runs until a quit request; returns the exit status, 0.
int RunMainLoop();
