// The game's own mixer: a few voices, each playing an effect's samples
// already in the device's format (signed 16-bit, the channels
// interleaved), summed at one volume and clamped to 16 bits. No SDL in
// it: the device's callback runs it, under the device's lock.
#pragma once

#include <cstdint>

// Full volume: a voice's samples unchanged.
constexpr int32_t MixFullVolume = 128;

// One voice; samples == nullptr when it is free.
struct MixVoice {
    const int16_t* samples;
    int32_t length;  // samples in all (every channel's)
    int32_t played;  // samples mixed so far
};

// Starts length samples on the first free voice of voices[count]. False
// when every voice is busy: the effect is dropped, no voice is cut off.
bool StartVoice(MixVoice* voices, int32_t count, const int16_t* samples, int32_t length);
// Writes the next n samples of the voices' sum into out: each voice's
// sample times volume / MixFullVolume (truncated), the sum clamped to
// -32768..32767, silence where no voice plays. A voice that reaches its
// end is free again.
void MixVoices(MixVoice* voices, int32_t count, int32_t volume, int16_t* out, int32_t n);
// Whether any voice is playing.
bool AnyVoicePlays(const MixVoice* voices, int32_t count);
// Frees every voice.
void StopVoices(MixVoice* voices, int32_t count);
