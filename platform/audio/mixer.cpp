// The voices' sum: see mixer.h.
#include "mixer.h"

bool StartVoice(MixVoice* voices, int32_t count, const int16_t* samples, int32_t length)
{
    if (samples == nullptr || length <= 0) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (voices[i].samples != nullptr) continue;
        voices[i] = MixVoice{samples, length, 0};
        return true;
    }
    return false;
}

void MixVoices(MixVoice* voices, int32_t count, int32_t volume, int16_t* out, int32_t n)
{
    // The sums in 32 bits: eight voices of full 16-bit samples stay far
    // inside them, so the clamp is the only place a sample is cut.
    for (int32_t at = 0; at < n; ++at) {
        int32_t sum = 0;
        for (int32_t v = 0; v < count; ++v) {
            const MixVoice& voice = voices[v];
            if (voice.samples == nullptr || at >= voice.length - voice.played) continue;
            sum += voice.samples[voice.played + at] * volume / MixFullVolume;
        }
        out[at] = static_cast<int16_t>(sum > 32767 ? 32767 : sum < -32768 ? -32768 : sum);
    }
    for (int32_t v = 0; v < count; ++v) {
        MixVoice& voice = voices[v];
        if (voice.samples == nullptr) continue;
        voice.played = n < voice.length - voice.played ? voice.played + n : voice.length;
        if (voice.played >= voice.length) voice = MixVoice{nullptr, 0, 0};
    }
}

bool AnyVoicePlays(const MixVoice* voices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        if (voices[i].samples != nullptr) return true;
    }
    return false;
}

void StopVoices(MixVoice* voices, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) voices[i] = MixVoice{nullptr, 0, 0};
}
