// The effects through SDL's own audio device and the game's mixer
// (mixer.h): the effect files read whole from the data folder under a size
// cap and kept in memory, converted to the device's format each time it
// opens; a fixed set of voices summed in the device's callback. The device
// is open only while the game makes sound: SDL's audio thread wakes for
// every buffer even when all it plays is silence, so at rest the device is
// closed and the next effect opens it again.
#include "platform/audio/audio.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "hush.h"
#include "mixer.h"
#include "platform/files/files.h"

namespace {

// A sound file is a fraction of a second; anything larger is not ours.
constexpr int64_t MaxSoundBytes = 1 << 20;
// The device's format: CD rate, stereo, 16-bit. SDL converts for a device
// that wants another.
constexpr int DeviceRate = 44100;
constexpr int DeviceChannels = 2;
// The device's buffer, in sample frames: 23 ms at 44.1 kHz.
constexpr int DeviceFrames = 1024;
// Three quarters of full volume a voice, so that the few effects a frame
// can start together stay clear of clipping in the sum.
constexpr int32_t VoiceVolume = MixFullVolume * 3 / 4;

// Every effect in one table: pick, swap, the vanish pitches, grow,
// GAMEOVER, recover.
constexpr int32_t EffectCount = VanishPitches + 5;

int32_t IndexOf(SoundEffect effect, int32_t pitch)
{
    switch (effect) {
    case SoundPick: return 0;
    case SoundSwap: return 1;
    case SoundVanish:
        if (pitch < 0) pitch = 0;
        if (pitch >= VanishPitches) pitch = VanishPitches - 1;
        return 2 + pitch;
    case SoundGrow: return 2 + VanishPitches;
    case SoundGameOver: return 3 + VanishPitches;
    case SoundRecover: return 4 + VanishPitches;
    default: return -1;
    }
}

bool g_started = false;  // StartAudio found a device; the effects are kept
bool g_failed = false;   // it found none, or the device failed since
SDL_AudioDeviceID g_device = 0;  // the open device, 0 while it rests
// The files as read, and while the device is open their samples in its
// format (empty where a file is not a sound).
std::vector<unsigned char> g_files[EffectCount];
std::vector<int16_t> g_samples[EffectCount];
// The voices; the callback and the game's thread share them under the
// device's lock.
MixVoice g_voices[AudioVoices] = {};
// SDL_GetTicks() when the last effect started will have ended.
uint32_t g_soundingUntil = 0;

// The effect and pitch at an index of the table.
SoundEffect EffectAt(int32_t index)
{
    if (index == 0) return SoundPick;
    if (index == 1) return SoundSwap;
    if (index < 2 + VanishPitches) return SoundVanish;
    if (index == 2 + VanishPitches) return SoundGrow;
    return index == 3 + VanishPitches ? SoundGameOver : SoundRecover;
}

int32_t PitchAt(int32_t index)
{
    return EffectAt(index) == SoundVanish ? index - 2 : 0;
}

// A WAV file's samples in the device's format; empty when SDL cannot read
// it or convert it.
std::vector<int16_t> Convert(const std::vector<unsigned char>& file)
{
    std::vector<int16_t> samples;
    SDL_RWops* memory = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    SDL_AudioSpec wavFormat{};
    Uint8* wav = nullptr;
    Uint32 bytes = 0;
    if (memory == nullptr || SDL_LoadWAV_RW(memory, 1, &wavFormat, &wav, &bytes) == nullptr) return samples;
    SDL_AudioCVT cvt{};
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_S16SYS, DeviceChannels,
                          DeviceRate) >= 0) {
        std::vector<Uint8> work(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), wav, bytes);
        cvt.buf = work.data();
        cvt.len = static_cast<int>(bytes);
        if (cvt.needed == 0) cvt.len_cvt = cvt.len;
        if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
            // Whole sample frames only.
            const size_t frameBytes = DeviceChannels * sizeof(int16_t);
            const size_t kept = static_cast<size_t>(cvt.len_cvt) / frameBytes * frameBytes;
            samples.resize(kept / sizeof(int16_t));
            std::memcpy(samples.data(), work.data(), kept);
        }
    }
    SDL_FreeWAV(wav);
    return samples;
}

// The device's thread asks for the next buffer: the voices' sum.
void FillBuffer(void*, Uint8* stream, int bytes)
{
    MixVoices(g_voices, AudioVoices, VoiceVolume, reinterpret_cast<int16_t*>(stream),
              bytes / static_cast<int>(sizeof(int16_t)));
}

// Opens the device, its libraries' messages hushed, converts the kept
// effects for it and starts it. False with SDL's reason when it cannot.
bool OpenDevice()
{
    const int hushed = HushStandardError();
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    SDL_AudioSpec wanted{};
    wanted.freq = DeviceRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = DeviceChannels;
    wanted.samples = DeviceFrames;
    wanted.callback = FillBuffer;
    SDL_AudioSpec got{};
    // No change allowed: the callback gets the format it mixes, and SDL
    // converts for a device that plays another.
    g_device = initialised ? SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0) : 0;
    RestoreStandardError(hushed);
    if (g_device == 0) {
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    StopVoices(g_voices, AudioVoices);
    for (int32_t i = 0; i < EffectCount; ++i) {
        if (!g_files[i].empty()) g_samples[i] = Convert(g_files[i]);
    }
    SDL_PauseAudioDevice(g_device, 0);
    return true;
}

void CloseDevice()
{
    if (g_device == 0) return;
    // Closing waits for the callback: the samples are free to go after.
    SDL_CloseAudioDevice(g_device);
    g_device = 0;
    StopVoices(g_voices, AudioVoices);
    for (std::vector<int16_t>& samples : g_samples) std::vector<int16_t>().swap(samples);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// How long samples play at the device's rate, in milliseconds.
uint32_t LengthMs(size_t samples)
{
    return static_cast<uint32_t>(samples / DeviceChannels * 1000 / DeviceRate);
}

}  // namespace

bool StartAudio(const std::string& folder, std::string& warning)
{
    warning.clear();
    if (g_started) return true;
    if (g_failed) return false;
    bool read[EffectCount] = {};
    for (int32_t i = 0; i < EffectCount; ++i) {
        const std::string name = EffectFileName(EffectAt(i), PitchAt(i));
        read[i] = ReadWholeFile(JoinPath(folder, name.c_str()).c_str(), MaxSoundBytes, g_files[i]).status ==
                  FileReadStatus::Read;
        if (!read[i]) g_files[i].clear();
    }
    // Converted as the device opens, so that a file that is missing or
    // damaged is told at once, not at its first play; one that is stays
    // out. The warning names the first in the table's order.
    if (!OpenDevice()) {
        warning = std::string("no sound: ") + SDL_GetError();
        for (std::vector<unsigned char>& bytes : g_files) bytes.clear();
        g_failed = true;
        return false;
    }
    std::string problem;
    int32_t missing = 0;
    for (int32_t i = 0; i < EffectCount; ++i) {
        if (!g_samples[i].empty()) continue;
        g_files[i].clear();
        const std::string name = EffectFileName(EffectAt(i), PitchAt(i));
        if (problem.empty()) {
            problem = read[i] ? name + " is not a WAV sound SDL reads" : "cannot read " + JoinPath(folder, name.c_str());
        }
        ++missing;
    }
    if (missing > 0) {
        warning = std::to_string(missing) + (missing == 1 ? " sound is" : " sounds are") + " silent: " + problem;
    }
    g_started = true;
    return true;
}

bool AudioStarted()
{
    return g_started;
}

void PlayEffect(SoundEffect effect, int32_t pitch)
{
    if (!g_started) return;
    const int32_t index = IndexOf(effect, pitch);
    if (index < 0 || g_files[index].empty()) return;
    // A device that opened before and fails now: silence from here on,
    // without another warning.
    if (g_device == 0 && !OpenDevice()) {
        g_started = false;
        g_failed = true;
        return;
    }
    const std::vector<int16_t>& samples = g_samples[index];
    SDL_LockAudioDevice(g_device);
    // With every voice busy the effect is dropped: no voice is cut off.
    const bool started =
        StartVoice(g_voices, AudioVoices, samples.data(), static_cast<int32_t>(samples.size()));
    SDL_UnlockAudioDevice(g_device);
    if (!started) return;
    const uint32_t ends = SDL_GetTicks() + LengthMs(samples.size());
    if (static_cast<int32_t>(ends - g_soundingUntil) > 0) g_soundingUntil = ends;
}

int32_t AudioSoundingMs()
{
    if (g_device == 0) return 0;
    SDL_LockAudioDevice(g_device);
    const bool playing = AnyVoicePlays(g_voices, AudioVoices);
    SDL_UnlockAudioDevice(g_device);
    if (!playing) return 0;
    const int32_t left = static_cast<int32_t>(g_soundingUntil - SDL_GetTicks());
    // Still playing past its reckoned end (the device asks a buffer ahead
    // of what it plays): a little longer.
    return left > 0 ? left : 10;
}

void RestAudio()
{
    if (AudioSoundingMs() == 0) CloseDevice();
}

void SilenceAudio()
{
    if (g_device == 0) return;
    SDL_LockAudioDevice(g_device);
    StopVoices(g_voices, AudioVoices);
    SDL_UnlockAudioDevice(g_device);
}

void StopAudio()
{
    CloseDevice();
    for (std::vector<unsigned char>& bytes : g_files) bytes.clear();
    g_started = false;
    g_failed = false;
}
