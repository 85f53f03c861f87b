// The shell's sound: cues from app/shell/sound_cues.h, coalesced per frame and
// played through the audio room.
#include "app/shell/sound.h"

#include <string>

#include "app/play/loop.h"
#include "app/play/options.h"
#include "app/say/say.h"
#include "app/shell/sound_cues.h"
#include "board/board.h"
#include "platform/audio/audio.h"
#include "platform/files/files.h"

namespace {

// The board after the last tick (or when it was last replaced).
SoundView g_lastView{};
// Cascades begun since the move's swap; the vanish pitch is one step
// higher for each, up to the highest.
int32_t g_cascades = 0;
// What the ticks since the last presented frame asked for.
struct FrameSounds {
    bool pick;
    bool swap;
    bool vanish;
    int32_t vanishPitch;
    bool grow;
    int32_t crossing;  // 0 none, else the last crossing's effect
};
FrameSounds g_frame{};
// Whether sound was on when the last frame played, so that a switch to
// off from the menu silences what is still sounding.
bool g_wasOn = false;
// Where the warnings go: the stream StartSound was given.
std::FILE* g_err = stderr;

// Whether the device was asked for already: it is asked for once a game.
bool g_triedOpen = false;

// Opens the device and reads the effects. They are looked for along the
// tile sheet's folders, in the same order: the first that holds them, so
// that a player's own sheet in the working directory still has the
// installed sounds.
void Open(std::FILE* err)
{
    if (g_triedOpen) return;
    g_triedOpen = true;
    const std::string name = EffectFileName(SoundSwap, 0);
    std::string folder = FindDataFolder(ProcessDataSearch(), name.c_str());
    if (folder.empty()) folder = g_dataFolder;
    std::string warning;
    StartAudio(folder, warning);
    if (!warning.empty()) Say(err, "tolvane: warning: %s\n", warning.c_str());
}

}  // namespace

void StartSound(std::FILE* err)
{
    // The device is not opened here: opening it (or finding there is none)
    // takes ALSA about 100 ms, which would hold back the first frame. The
    // first frame with something to play opens it.
    g_err = err;
    g_wasOn = g_options.sound;
    ForgetSoundBoard();
    g_afterTick = NoteTickForSound;
}

void ForgetSoundBoard()
{
    g_lastView = ViewForSound(*g_board);
    g_cascades = 0;
    g_frame = FrameSounds{};
}

void NoteTickForSound()
{
    const SoundView now = ViewForSound(*g_board);
    const SoundCues cues = CuesBetween(g_lastView, now);
    g_lastView = now;
    if (cues.swap) g_cascades = 0;
    if (cues.cascade) ++g_cascades;
    g_frame.pick = g_frame.pick || cues.pick;
    g_frame.swap = g_frame.swap || cues.swap;
    if (cues.vanished > 0) {
        g_frame.vanish = true;
        const int32_t pitch = g_cascades > 0 ? g_cascades - 1 : 0;
        g_frame.vanishPitch = pitch < VanishPitches ? pitch : VanishPitches - 1;
    }
    g_frame.grow = g_frame.grow || cues.grown > 0;
    if (cues.gameOver) g_frame.crossing = SoundGameOver;
    if (cues.recovered) g_frame.crossing = SoundRecover;
}

void PlayFrameSounds()
{
    const FrameSounds frame = g_frame;
    g_frame = FrameSounds{};
    if (!g_options.sound) {
        if (g_wasOn) SilenceAudio();
        g_wasOn = false;
        return;
    }
    g_wasOn = true;
    if (!(frame.pick || frame.swap || frame.vanish || frame.grow || frame.crossing != 0)) return;
    // The first frame that has something to play opens the device (once: a
    // device that failed is neither tried nor warned of again).
    Open(g_err);
    if (frame.pick) PlayEffect(SoundPick, 0);
    if (frame.swap) PlayEffect(SoundSwap, 0);
    if (frame.vanish) PlayEffect(SoundVanish, frame.vanishPitch);
    if (frame.grow) PlayEffect(SoundGrow, 0);
    if (frame.crossing != 0) PlayEffect(static_cast<SoundEffect>(frame.crossing), 0);
}

void ToggleSound(std::FILE* err)
{
    g_options.sound = !g_options.sound;
    if (!g_options.sound) {
        SilenceAudio();
    } else {
        Open(err);
    }
    g_wasOn = g_options.sound;
}

int32_t SoundingMs()
{
    return AudioSoundingMs();
}

void RestSound()
{
    RestAudio();
}

void StopSound()
{
    g_afterTick = nullptr;
    g_triedOpen = false;
    StopAudio();
}
