// Game states to measure ticks in: the start board at rest, and the first
// move from it in its vanish and refill phases. Each measured loop plays the
// phase forward and starts it again from a snapshot when it ends, so every
// measured tick does real work and draws a new frame.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/board.h"

struct Snapshot {
    Board board;
    uint32_t randomState;
};

// Creates the game (graphics and board) and returns false when it cannot.
bool StartGame();
// The start board at rest, in a phase of the first move (swap 10 and 11).
Snapshot SnapshotAtRest();
Snapshot SnapshotInPhase(int32_t phase);
void Restore(const Snapshot& snapshot);

// The benchmark loop over ticks of the start board at rest (phase -1) or of
// the first move in a phase, starting that phase again whenever it ends.
// beforeTick, when not null, runs before each tick (to force a frame out).
void TickInPhase(benchmark::State& state, int32_t phase, void (*beforeTick)());
