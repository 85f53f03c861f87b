// The silent audio room, for a build without audio: the game plays
// as before, with no sound and no warning.
#include "platform/audio/audio.h"

bool StartAudio(const std::string&, std::string& warning)
{
    warning.clear();
    return false;
}

bool AudioStarted()
{
    return false;
}

void PlayEffect(SoundEffect, int32_t) {}

int32_t AudioSoundingMs()
{
    return 0;
}

void RestAudio() {}

void SilenceAudio() {}

void StopAudio() {}
