// Recording audio room: StartAudio opens or fails as the test said, and
// PlayEffect appends to a log.
#include "tests/doubles/audio_record.h"

namespace {

std::vector<PlayedEffect> g_played;
int32_t g_silenced = 0;
int32_t g_rests = 0;
bool g_opens = true;
bool g_open = false;

}  // namespace

const std::vector<PlayedEffect>& PlayedEffects()
{
    return g_played;
}

int32_t SilencedCount()
{
    return g_silenced;
}

int32_t RestCount()
{
    return g_rests;
}

void ResetAudioRecording(bool deviceOpens)
{
    g_played.clear();
    g_silenced = 0;
    g_rests = 0;
    g_opens = deviceOpens;
    g_open = false;
}

std::string EffectFileName(SoundEffect, int32_t)
{
    return "sound-swap.wav";
}

bool StartAudio(const std::string&, std::string& warning)
{
    warning = g_opens ? "" : "no sound: the test's device fails";
    g_open = g_opens;
    return g_open;
}

bool AudioStarted()
{
    return g_open;
}

void PlayEffect(SoundEffect effect, int32_t pitch)
{
    if (g_open) g_played.push_back(PlayedEffect{effect, effect == SoundVanish ? pitch : 0});
}

int32_t AudioSoundingMs()
{
    return 0;
}

void RestAudio()
{
    ++g_rests;
}

void SilenceAudio()
{
    ++g_silenced;
}

void StopAudio()
{
    g_open = false;
}
