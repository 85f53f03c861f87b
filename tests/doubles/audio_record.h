// Recording audio room: no device, only a log of the effects played.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"

struct PlayedEffect {
    SoundEffect effect;
    int32_t pitch;
    bool operator==(const PlayedEffect& other) const { return effect == other.effect && pitch == other.pitch; }
};

const std::vector<PlayedEffect>& PlayedEffects();
// How many times SilenceAudio was called.
int32_t SilencedCount();
// How many times RestAudio was called.
int32_t RestCount();
// Forgets the log; the device counts as opened again or not, as given.
void ResetAudioRecording(bool deviceOpens);
