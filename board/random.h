// The game's random source: one 32-bit linear congruential state word.
#pragma once

#include <cstdint>

extern uint32_t g_randomState;

// Advances the state and returns bits 16 to 30 of it (0 to 32767).
int32_t NextRandom();
void SeedRandom(uint32_t seed);
