// The effects through SDL2_mixer: one device opened once, the effects read
// whole from the data folder under a size cap and decoded from memory, a
// fixed set of voices.
#include "platform/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

#include "hush.h"
#include "platform/files/files.h"

namespace {

// A sound file is a fraction of a second; anything larger is not ours.
constexpr int64_t MaxSoundBytes = 1 << 20;

bool g_opened = false;
bool g_failed = false;
Mix_Chunk* g_pick = nullptr;
Mix_Chunk* g_swap = nullptr;
Mix_Chunk* g_vanish[VanishPitches] = {};
Mix_Chunk* g_grow = nullptr;
Mix_Chunk* g_gameOver = nullptr;
Mix_Chunk* g_recover = nullptr;

// Reads one effect file; null, with the first failure's reason kept, when
// it cannot be read or decoded.
Mix_Chunk* Load(const std::string& folder, const std::string& name, std::string& firstProblem)
{
    const std::string path = JoinPath(folder, name.c_str());
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile(path.c_str(), MaxSoundBytes, bytes);
    Mix_Chunk* chunk = nullptr;
    if (read.status == FileReadStatus::Read) {
        SDL_RWops* memory = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (memory != nullptr) chunk = Mix_LoadWAV_RW(memory, 1);
    }
    if (chunk == nullptr && firstProblem.empty()) {
        firstProblem = read.status == FileReadStatus::Read ? name + " is not a sound SDL_mixer reads"
                                                           : "cannot read " + path;
    }
    return chunk;
}

Mix_Chunk* ChunkOf(SoundEffect effect, int32_t pitch)
{
    switch (effect) {
    case SoundPick: return g_pick;
    case SoundSwap: return g_swap;
    case SoundVanish:
        if (pitch < 0) pitch = 0;
        if (pitch >= VanishPitches) pitch = VanishPitches - 1;
        return g_vanish[pitch];
    case SoundGrow: return g_grow;
    case SoundGameOver: return g_gameOver;
    case SoundRecover: return g_recover;
    default: return nullptr;
    }
}

void Free(Mix_Chunk*& chunk)
{
    if (chunk != nullptr) Mix_FreeChunk(chunk);
    chunk = nullptr;
}

}  // namespace

bool StartAudio(const std::string& folder, std::string& warning)
{
    warning.clear();
    if (g_opened) return true;
    if (g_failed) return false;
    const int hushed = HushStandardError();
    const bool initialised = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const bool opened = initialised && Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    RestoreStandardError(hushed);
    if (!opened) {
        warning = std::string("no sound: ") + SDL_GetError();
        if (initialised) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_failed = true;
        return false;
    }
    g_opened = true;
    Mix_AllocateChannels(AudioVoices);
    // Three quarters of full volume a voice, so that the few effects a
    // frame can start together stay clear of clipping in the mix.
    Mix_Volume(-1, MIX_MAX_VOLUME * 3 / 4);
    std::string problem;
    int32_t missing = 0;
    const auto load = [&](Mix_Chunk*& chunk, SoundEffect effect, int32_t pitch) {
        chunk = Load(folder, EffectFileName(effect, pitch), problem);
        if (chunk == nullptr) ++missing;
    };
    load(g_pick, SoundPick, 0);
    load(g_swap, SoundSwap, 0);
    for (int32_t pitch = 0; pitch < VanishPitches; ++pitch) load(g_vanish[pitch], SoundVanish, pitch);
    load(g_grow, SoundGrow, 0);
    load(g_gameOver, SoundGameOver, 0);
    load(g_recover, SoundRecover, 0);
    if (missing > 0) {
        warning = std::to_string(missing) + (missing == 1 ? " sound is" : " sounds are") + " silent: " + problem;
    }
    return true;
}

bool AudioStarted()
{
    return g_opened;
}

void PlayEffect(SoundEffect effect, int32_t pitch)
{
    if (!g_opened) return;
    Mix_Chunk* chunk = ChunkOf(effect, pitch);
    // With every voice busy the effect is dropped: no voice is cut off.
    if (chunk != nullptr) Mix_PlayChannel(-1, chunk, 0);
}

void SilenceAudio()
{
    if (g_opened) Mix_HaltChannel(-1);
}

void StopAudio()
{
    g_failed = false;
    if (!g_opened) return;
    Mix_HaltChannel(-1);
    Free(g_pick);
    Free(g_swap);
    for (Mix_Chunk*& chunk : g_vanish) Free(chunk);
    Free(g_grow);
    Free(g_gameOver);
    Free(g_recover);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_opened = false;
}
