// The game's sound in the shell: the cues of every tick gathered over one
// presented frame and played once it is done, at most one of each kind, so
// that four ticks a frame, or a whole move in one frame, never pile up
// into a din; the vanish pitch rising through a move's cascades; the
// switch between sound and silence.
#pragma once

#include <cstdint>
#include <cstdio>

// Opens the audio device when the options want sound, and takes the board
// as it stands as the state the first tick's changes are measured from.
// A device that cannot be opened is at most one warning line on err.
void StartSound(std::FILE* err);
// Takes the board as it stands now as the state the next tick is measured
// from: after a new game, a restart or a kept game, whose tiles are no
// tick's doing.
void ForgetSoundBoard();
// Reads one tick's cues off the board; the loop calls it after every tick.
void NoteTickForSound();
// Plays the cues gathered since the last presented frame, and forgets
// them. Silent while sound is off.
void PlayFrameSounds();
// The M key: sound on or off, the same switch as Options > Sound. Turning
// it off silences what is sounding; turning it on opens the device if it
// was never opened.
void ToggleSound(std::FILE* err);
// Milliseconds until the effects that sound now have ended, 0 when none
// does: the main loop at rest waits that long before RestSound.
int32_t SoundingMs();
// Lets the audio device close while nothing sounds, so that the game at
// rest wakes for nothing; the next effect opens it again.
void RestSound();
// Closes the device at the end of the game.
void StopSound();
