// The player's options, one record shared by the shell: the animation
// speed, whether the game plays its sounds and whether the HUD shows the
// frame rate. The Options menu and the keys change them, the settings file
// keeps them between runs, and the loop, the HUD and the sound read them.
#pragma once

#include <cstdint>

// Animation speeds held in Options::speed.
constexpr int32_t SpeedNormal = 0;   // one tick a frame (Shift or the right button: four)
constexpr int32_t SpeedFast = 1;     // four ticks a frame, as fast-forward
constexpr int32_t SpeedInstant = 2;  // a move runs to rest within one frame

struct Options {
    int32_t speed = SpeedNormal;
    bool sound = true;
    bool frameRate = true;
};

// The options in force; the defaults until the settings file is read.
extern Options g_options;

// A speed's word in the settings file and the scripts: normal, fast or
// instant.
const char* SpeedName(int32_t speed);
// The speed a word names; false for any other word.
bool ParseSpeed(const char* word, int32_t& speed);
