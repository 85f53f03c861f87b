// The game's sound effects as sample arrays: each effect is drawn from a few
// sine voices with pitch glides and envelopes, at one sample rate, in 16-bit
// mono, so that the same build writes the same bytes every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kSoundRate = 22050;
// The tile-vanish sound comes in this many pitches, a semitone apart.
constexpr int32_t kVanishPitches = 12;

struct Effect {
    std::string name;  // the file's name in the data folder
    std::vector<int16_t> samples;
};

// Every effect of the game, in a fixed order: the pick, the swap, the
// vanish at each pitch (lowest first), the grow, the score crossing to
// GAMEOVER and back above it.
std::vector<Effect> DrawEffects();
