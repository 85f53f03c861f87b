// The effects through SDL2_mixer: the effect files read whole from the data
// folder under a size cap and kept in memory, decoded for the device each
// time it opens; a fixed set of voices. The device is open only while the
// game makes sound: SDL's audio thread wakes for every buffer even when
// all it plays is silence, so at rest the device is closed and the next
// effect opens it again.
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "hush.h"
#include "platform/files/files.h"

namespace {

// A sound file is a fraction of a second; anything larger is not ours.
constexpr int64_t MaxSoundBytes = 1 << 20;
// The device's buffer, in sample frames: 23 ms at 44.1 kHz.
constexpr int DeviceFrames = 1024;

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
bool g_open = false;     // the device is open now
std::vector<unsigned char> g_files[EffectCount];
Mix_Chunk* g_chunks[EffectCount] = {};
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

// Decodes the kept files for the open device.
void DecodeEffects()
{
    for (int32_t i = 0; i < EffectCount; ++i) {
        if (g_files[i].empty()) continue;
        SDL_RWops* memory = SDL_RWFromConstMem(g_files[i].data(), static_cast<int>(g_files[i].size()));
        g_chunks[i] = memory != nullptr ? Mix_LoadWAV_RW(memory, 1) : nullptr;
    }
}

// Opens the device, its libraries' messages hushed, and decodes the kept
// effects for it. False with SDL's reason when it cannot.
bool OpenDevice()
{
    const int hushed = HushStandardError();
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const bool opened = initialised && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, DeviceFrames) == 0;
    RestoreStandardError(hushed);
    if (!opened) {
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(AudioVoices);
    // Three quarters of full volume a voice, so that the few effects a
    // frame can start together stay clear of clipping in the mix.
    Mix_Volume(-1, MIX_MAX_VOLUME * 3 / 4);
    DecodeEffects();
    g_open = true;
    return true;
}

void CloseDevice()
{
    if (!g_open) return;
    Mix_HaltChannel(-1);
    for (Mix_Chunk*& chunk : g_chunks) {
        if (chunk != nullptr) Mix_FreeChunk(chunk);
        chunk = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

// How long a chunk plays at the device's rate, in milliseconds.
uint32_t LengthMs(const Mix_Chunk* chunk)
{
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 || frequency <= 0 || channels <= 0) return 0;
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * (SDL_AUDIO_BITSIZE(format) / 8);
    return static_cast<uint32_t>(static_cast<uint64_t>(chunk->alen) * 1000 / frameBytes /
                                 static_cast<uint32_t>(frequency));
}

}  // namespace

bool StartAudio(const std::string& folder, std::string& warning)
{
    warning.clear();
    if (g_started) return true;
    if (g_failed) return false;
    if (!OpenDevice()) {
        warning = std::string("no sound: ") + SDL_GetError();
        g_failed = true;
        return false;
    }
    // Read and decoded now, so that a file that is missing or damaged is
    // told at once, not at its first play; one that is stays out. The
    // warning names the first in the table's order.
    bool read[EffectCount] = {};
    for (int32_t i = 0; i < EffectCount; ++i) {
        const std::string name = EffectFileName(EffectAt(i), PitchAt(i));
        read[i] = ReadWholeFile(JoinPath(folder, name.c_str()).c_str(), MaxSoundBytes, g_files[i]).status ==
                  FileReadStatus::Read;
        if (!read[i]) g_files[i].clear();
    }
    DecodeEffects();
    std::string problem;
    int32_t missing = 0;
    for (int32_t i = 0; i < EffectCount; ++i) {
        if (g_chunks[i] != nullptr) continue;
        g_files[i].clear();
        const std::string name = EffectFileName(EffectAt(i), PitchAt(i));
        if (problem.empty()) {
            problem = read[i] ? name + " is not a sound SDL_mixer reads" : "cannot read " + JoinPath(folder, name.c_str());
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
    // A device that opened at the start and fails now: silence from here
    // on, without another warning.
    if (!g_open && !OpenDevice()) {
        g_started = false;
        g_failed = true;
        return;
    }
    Mix_Chunk* chunk = g_chunks[index];
    // With every voice busy the effect is dropped: no voice is cut off.
    if (chunk == nullptr || Mix_PlayChannel(-1, chunk, 0) < 0) return;
    const uint32_t ends = SDL_GetTicks() + LengthMs(chunk);
    if (static_cast<int32_t>(ends - g_soundingUntil) > 0) g_soundingUntil = ends;
}

int32_t AudioSoundingMs()
{
    if (!g_open || Mix_Playing(-1) == 0) return 0;
    const int32_t left = static_cast<int32_t>(g_soundingUntil - SDL_GetTicks());
    // Still playing past its reckoned end (the mixer runs a buffer behind
    // the clock): a little longer.
    return left > 0 ? left : 10;
}

void RestAudio()
{
    if (g_open && Mix_Playing(-1) == 0) CloseDevice();
}

void SilenceAudio()
{
    if (g_open) Mix_HaltChannel(-1);
}

void StopAudio()
{
    CloseDevice();
    for (std::vector<unsigned char>& bytes : g_files) bytes.clear();
    g_started = false;
    g_failed = false;
}
