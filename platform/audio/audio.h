// The game's sound effects: the audio device and the short sounds read
// from the data folder. Every failure ends in silence, never in a failed
// game: without a device, or with one that fails, nothing plays.
#pragma once

#include <cstdint>
#include <string>

enum SoundEffect : int32_t {
    SoundPick,      // a click picks or lets go of a tile
    SoundSwap,      // an accepted swap starts its slide
    SoundVanish,    // a tile vanishes; at one of VanishPitches pitches
    SoundGrow,      // a new tile grows in
    SoundGameOver,  // the score falls to 0 or below
    SoundRecover,   // the score rises above 0 again
    SoundEffects
};

// The vanish sound's pitches, a semitone apart, lowest first.
constexpr int32_t VanishPitches = 12;
// At most this many effects sound at once; one more is dropped.
constexpr int32_t AudioVoices = 8;

// The file of an effect in a data folder ("sound-vanish03.wav").
std::string EffectFileName(SoundEffect effect, int32_t pitch);
// Opens the audio device and reads the effects from folder. False when
// there is no device or it fails to open, with the reason in warning; the
// game is then silent. True with a warning when some effect files cannot
// be read: those stay silent, the rest play. Once it has failed, later
// calls fail at once with an empty warning.
bool StartAudio(const std::string& folder, std::string& warning);
// Whether StartAudio has found a device and read the effects.
bool AudioStarted();
// Plays an effect on a free voice, opening the device again if it rests;
// pitch (0 to VanishPitches - 1) is read for SoundVanish only. Does
// nothing without a device, when the effect could not be read, or when no
// voice is free.
void PlayEffect(SoundEffect effect, int32_t pitch);
// Milliseconds until the effects that sound now have ended; 0 when none
// does.
int32_t AudioSoundingMs();
// Closes the device while nothing sounds, so that a game at rest is not
// woken by the audio thread's buffers of silence; the next PlayEffect
// opens it again. Does nothing while an effect sounds.
void RestAudio();
// Stops every effect that is sounding.
void SilenceAudio();
// Releases the effects and closes the device; safe to call when closed.
// A later StartAudio tries the device again, a failed one too.
void StopAudio();
