// The per-tick function: one frame, then the phase machine.
#pragma once

struct Board;

void UpdateGame(Board& board);
