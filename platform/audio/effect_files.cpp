// The effects' file names, the same for every audio room.
#include "platform/audio/audio.h"

std::string EffectFileName(SoundEffect effect, int32_t pitch)
{
    switch (effect) {
    case SoundPick: return "sound-pick.wav";
    case SoundSwap: return "sound-swap.wav";
    case SoundVanish: {
        if (pitch < 0) pitch = 0;
        if (pitch >= VanishPitches) pitch = VanishPitches - 1;
        return std::string("sound-vanish") + (pitch < 10 ? "0" : "") + std::to_string(pitch) + ".wav";
    }
    case SoundGrow: return "sound-grow.wav";
    case SoundGameOver: return "sound-gameover.wav";
    case SoundRecover: return "sound-recover.wav";
    default: return "";
    }
}
