// Drawing the effects. A voice is a sine whose frequency glides
// exponentially from one value to another, with a few harmonics, under an
// envelope of a short linear attack and an exponential decay; effects are
// sums of voices, softly limited and rounded to 16 bits.
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Voice {
    double startSeconds;
    double lengthSeconds;
    double fromHz;
    double toHz;
    double level;          // peak amplitude, 1.0 = full scale
    double attackSeconds;  // linear rise
    double decaySeconds;   // time constant of the exponential fall
    double second;         // level of the second harmonic, relative
    double third;          // level of the third harmonic, relative
};

// Adds one voice into the buffer. The phase is accumulated sample by
// sample, so a glide has no jumps; the last 3 ms fade to zero so that no
// voice ends with a click.
void AddVoice(std::vector<double>& mix, const Voice& voice)
{
    const int32_t first = static_cast<int32_t>(voice.startSeconds * kSoundRate);
    const int32_t count = static_cast<int32_t>(voice.lengthSeconds * kSoundRate);
    const int32_t fadeCount = static_cast<int32_t>(0.003 * kSoundRate);
    if (static_cast<int32_t>(mix.size()) < first + count) mix.resize(static_cast<size_t>(first + count), 0.0);
    double phase = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSoundRate;
        const double along = static_cast<double>(i) / static_cast<double>(count);
        const double hz = voice.fromHz * std::pow(voice.toHz / voice.fromHz, along);
        phase += 2.0 * kPi * hz / kSoundRate;
        double envelope = t < voice.attackSeconds ? t / voice.attackSeconds
                                                  : std::exp(-(t - voice.attackSeconds) / voice.decaySeconds);
        if (i >= count - fadeCount) envelope *= static_cast<double>(count - i) / fadeCount;
        const double wave = std::sin(phase) + voice.second * std::sin(2.0 * phase) + voice.third * std::sin(3.0 * phase);
        mix[static_cast<size_t>(first + i)] += voice.level * envelope * wave;
    }
}

// A gentle limiter (tanh) keeps sums of voices inside full scale without
// hard clipping, then each sample is rounded to 16 bits.
std::vector<int16_t> Finish(const std::vector<double>& mix)
{
    std::vector<int16_t> out(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        const double limited = std::tanh(mix[i]);
        out[i] = static_cast<int16_t>(std::lround(std::clamp(limited, -1.0, 1.0) * 32767.0));
    }
    return out;
}

std::vector<int16_t> Draw(std::initializer_list<Voice> voices)
{
    std::vector<double> mix;
    for (const Voice& voice : voices) AddVoice(mix, voice);
    return Finish(mix);
}

// A light tick, falling a little in pitch.
std::vector<int16_t> Pick()
{
    return Draw({{0.0, 0.060, 1480.0, 1180.0, 0.30, 0.002, 0.014, 0.20, 0.0}});
}

// Two voices a fifth apart sliding up together, as long as the first part
// of the tiles' slide.
std::vector<int16_t> Swap()
{
    return Draw({{0.0, 0.160, 330.0, 520.0, 0.22, 0.030, 0.060, 0.15, 0.05},
                 {0.0, 0.160, 495.0, 780.0, 0.12, 0.030, 0.050, 0.0, 0.0}});
}

// A short pop at a pitch of the scale: a quick drop onto the note, with a
// bright second harmonic. pitch 0 is D5.
std::vector<int16_t> Vanish(int32_t pitch)
{
    const double hz = 587.33 * std::pow(2.0, static_cast<double>(pitch) / 12.0);
    return Draw({{0.0, 0.100, hz * 1.5, hz, 0.36, 0.002, 0.030, 0.30, 0.08},
                 {0.0, 0.030, hz * 3.0, hz * 2.0, 0.10, 0.001, 0.008, 0.0, 0.0}});
}

// A soft swell upwards, quieter than the vanish, as a tile grows in.
std::vector<int16_t> Grow()
{
    return Draw({{0.0, 0.110, 392.0, 660.0, 0.20, 0.025, 0.045, 0.10, 0.0}});
}

// Three notes falling: the score has run out.
std::vector<int16_t> GameOver()
{
    return Draw({{0.000, 0.130, 440.00, 436.0, 0.28, 0.004, 0.080, 0.25, 0.15},
                 {0.120, 0.130, 349.23, 346.0, 0.28, 0.004, 0.080, 0.25, 0.15},
                 {0.240, 0.220, 277.18, 270.0, 0.30, 0.004, 0.110, 0.25, 0.15}});
}

// Three notes rising: the score is above zero again.
std::vector<int16_t> Recover()
{
    return Draw({{0.000, 0.100, 293.66, 293.66, 0.24, 0.004, 0.060, 0.20, 0.05},
                 {0.080, 0.100, 369.99, 369.99, 0.24, 0.004, 0.060, 0.20, 0.05},
                 {0.160, 0.200, 440.00, 440.00, 0.26, 0.004, 0.090, 0.20, 0.05}});
}

}  // namespace

std::vector<Effect> DrawEffects()
{
    std::vector<Effect> effects;
    effects.push_back({"sound-pick.wav", Pick()});
    effects.push_back({"sound-swap.wav", Swap()});
    for (int32_t pitch = 0; pitch < kVanishPitches; ++pitch) {
        const std::string number = (pitch < 10 ? "0" : "") + std::to_string(pitch);
        effects.push_back({"sound-vanish" + number + ".wav", Vanish(pitch)});
    }
    effects.push_back({"sound-grow.wav", Grow()});
    effects.push_back({"sound-gameover.wav", GameOver()});
    effects.push_back({"sound-recover.wav", Recover()});
    return effects;
}
