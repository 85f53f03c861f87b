// The game's sound as the shell tells it from the board: the cues of one
// tick as a table of before and after states, and what a whole move
// plays through the recording audio room at one tick a frame, four, and
// the whole move in one frame, with the sound on and off.
#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "app/play/loop.h"
#include "app/play/options.h"
#include "app/shell/sound.h"
#include "app/shell/sound_cues.h"
#include "app/play/tick.h"
#include "board/board.h"
#include "board/input.h"
#include "tests/doubles/audio_record.h"
#include "tests/doubles/graphics_record.h"
#include "tests/support/test_support.h"

namespace {

SoundView Rest(int32_t score = 10)
{
    SoundView view{};
    view.phase = PhaseIdle;
    view.phaseFrames = 0;
    view.score = score;
    view.selectedCell = NoCell;
    for (int32_t& tile : view.tiles) tile = 3;
    return view;
}

SoundView In(int32_t phase, int32_t frames, SoundView view = Rest())
{
    view.phase = phase;
    view.phaseFrames = frames;
    return view;
}

SoundView With(SoundView view, std::initializer_list<int32_t> cells, int32_t tile)
{
    for (const int32_t cell : cells) view.tiles[cell] = tile;
    return view;
}

SoundView Selected(SoundView view, int32_t cell, int32_t score)
{
    view.selectedCell = cell;
    view.score = score;
    return view;
}

struct CueCase {
    const char* what;
    SoundView before;
    SoundView after;
    SoundCues cues;  // pick, swap, cascade, vanished, grown, gameOver, recovered
};

}  // namespace

// For the table's comparisons and messages, where GoogleTest finds them.
inline bool operator==(const SoundCues& a, const SoundCues& b)
{
    return a.pick == b.pick && a.swap == b.swap && a.cascade == b.cascade && a.vanished == b.vanished &&
           a.grown == b.grown && a.gameOver == b.gameOver && a.recovered == b.recovered;
}

inline void PrintTo(const SoundCues& c, std::ostream* out)
{
    *out << "{pick " << c.pick << ", swap " << c.swap << ", cascade " << c.cascade << ", vanished " << c.vanished
         << ", grown " << c.grown << ", gameOver " << c.gameOver << ", recovered " << c.recovered << "}";
}

TEST(SoundCues, TableOfTicks)
{
    const SoundView swapping = Selected(In(PhaseSwap, 29), 11, 4);
    const std::vector<CueCase> cases = {
        {"a tick at rest", Rest(), Rest(), {}},
        {"a first pick", Rest(), Selected(Rest(), 10, 7), {true, false, false, 0, 0, false, false}},
        {"a pick let go again", Selected(Rest(), 10, 7), Selected(Rest(), NoCell, 4),
         {true, false, false, 0, 0, false, false}},
        {"a refused swap clears the pick", Selected(Rest(), 10, 7), Selected(In(PhaseSwap, 0), NoCell, 4),
         {true, false, false, 0, 0, false, false}},
        {"a click off the board with nothing picked", Rest(), Rest(), {}},
        {"an accepted swap", Selected(Rest(), 10, 7), swapping, {false, true, false, 0, 0, false, false}},
        {"the slide goes on", swapping, Selected(In(PhaseSwap, 28), 11, 4), {}},
        {"the slide ends in links", Selected(In(PhaseSwap, 1), 11, 4), In(PhaseVanish, 4, Rest(4)),
         {false, false, true, 0, 0, false, false}},
        {"the slide ends without links", Selected(In(PhaseSwap, 1), 11, 4), Rest(4), {}},
        {"a tile vanishes", In(PhaseVanish, 4), In(PhaseVanish, 3, With(Rest(11), {12}, EmptyTile)),
         {false, false, false, 1, 0, false, false}},
        {"the last tile vanishes and the fall begins", In(PhaseVanish, 2, With(Rest(), {12}, EmptyTile)),
         In(PhaseFall, 3, With(Rest(11), {12, 40}, EmptyTile)), {false, false, false, 1, 0, false, false}},
        {"the fall moves holes and tiles, no vanish, no growth",
         In(PhaseFall, 3, With(Rest(), {12, 40}, EmptyTile)),
         In(PhaseRefill, 3, With(Rest(), {3, 4}, EmptyTile)), {}},
        {"a hole gets its tile", In(PhaseRefill, 3, With(Rest(), {3, 4}, EmptyTile)),
         In(PhaseRefill, 3, With(Rest(), {4}, EmptyTile)), {false, false, false, 0, 1, false, false}},
        {"a new tile goes on growing", In(PhaseRefill, 3, With(Rest(), {4}, EmptyTile)),
         In(PhaseRefill, 2, With(Rest(11), {4}, EmptyTile)), {}},
        {"the refill's links begin the next cascade", In(PhaseRefill, 1), In(PhaseVanish, 6),
         {false, false, true, 0, 0, false, false}},
        {"a click takes the score to 0", Rest(3), Selected(Rest(0), 10, 0), {true, false, false, 0, 0, true, false}},
        {"a click below 0 crosses nothing", Rest(-2), Selected(Rest(-5), 10, -5), {true, false, false, 0, 0, false, false}},
        {"a vanish takes the score from 0 to 1", In(PhaseVanish, 4, Rest(0)),
         In(PhaseVanish, 3, With(Rest(1), {12}, EmptyTile)), {false, false, false, 1, 0, false, true}},
    };
    for (const CueCase& c : cases) {
        EXPECT_EQ(CuesBetween(c.before, c.after), c.cues) << c.what;
    }
}

namespace {

// The shell's sound over the real tick on a fresh start-up board, the
// audio room recording.
struct SoundGame {
    FreshBoard fresh;
    Options saved = g_options;
    explicit SoundGame(bool soundOn)
    {
        g_options.sound = soundOn;
        ResetAudioRecording(true);
        StartSound(stderr);
    }
    ~SoundGame()
    {
        StopSound();
        g_options = saved;
        g_fastForward = false;
    }
    void Click(int32_t cell)
    {
        OnPointerMove(*g_board, CellCentreX(*g_board, cell), CellCentreY(*g_board, cell));
        OnButtonRelease(*g_board);
    }
    // Frames of ticks as the main loop runs them, each followed by its
    // sounds, until the board is at rest.
    int32_t Frames(int32_t ticksPerFrame)
    {
        int32_t frames = 0;
        do {
            for (int32_t tick = 0; tick < ticksPerFrame; ++tick) {
                UpdateGame(*g_board, TickSeconds);
                g_afterTick();
                if (AtRest(*g_board)) break;
            }
            PlayFrameSounds();
            ++frames;
        } while (!AtRest(*g_board) && frames < 100000);
        return frames;
    }
    // The first move of game 1: cells 10 and 11, played to rest.
    int32_t FirstMove(int32_t ticksPerFrame)
    {
        Click(10);
        Frames(ticksPerFrame);
        Click(11);
        return Frames(ticksPerFrame);
    }
};

int32_t CountOf(SoundEffect effect)
{
    int32_t count = 0;
    for (const PlayedEffect& played : PlayedEffects()) count += played.effect == effect ? 1 : 0;
    return count;
}

}  // namespace

TEST(SoundOfAMove, EveryTileAtNormalSpeedWithThePitchRisingPerCascade)
{
    SoundGame game(true);
    const int32_t scoreBefore = g_board->score;
    game.FirstMove(1);
    const std::vector<PlayedEffect>& played = PlayedEffects();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played[0], (PlayedEffect{SoundPick, 0}));
    EXPECT_EQ(played[1], (PlayedEffect{SoundSwap, 0}));
    // One tile vanishes at a time and one grows in at a time, so at one
    // tick a frame each has its own sound; the score counts them all.
    EXPECT_EQ(CountOf(SoundVanish) + CountOf(SoundGrow), g_board->score - scoreBefore + 6);
    EXPECT_EQ(CountOf(SoundVanish), CountOf(SoundGrow));
    // The pitch starts at the bottom and climbs a step at a time, one for
    // each of this move's cascades, never falling within the move.
    int32_t pitch = -1;
    for (const PlayedEffect& effect : played) {
        if (effect.effect != SoundVanish) continue;
        EXPECT_TRUE(effect.pitch == pitch || effect.pitch == pitch + 1) << effect.pitch << " after " << pitch;
        pitch = effect.pitch;
    }
    EXPECT_GT(pitch, 2);
}

TEST(SoundOfAMove, FasterSpeedsPlayAtMostOneOfEachEffectAFrame)
{
    for (const int32_t ticksPerFrame : {FastForwardTicks, 1000000}) {
        SoundGame game(true);
        const int32_t frames = game.FirstMove(ticksPerFrame);
        EXPECT_LE(static_cast<int32_t>(PlayedEffects().size()), 5 * (frames + 1)) << ticksPerFrame;
        EXPECT_LE(CountOf(SoundVanish), frames) << ticksPerFrame;
        EXPECT_GT(CountOf(SoundVanish), 0) << ticksPerFrame;
        if (ticksPerFrame > FastForwardTicks) {
            // The whole move in one frame: one swap, one vanish at the
            // pitch the move reached, one growth.
            EXPECT_EQ(frames, 1);
            EXPECT_EQ(CountOf(SoundSwap), 1);
            EXPECT_EQ(PlayedEffects().back().effect, SoundGrow);
            EXPECT_EQ(CountOf(SoundVanish), 1);
        }
    }
}

TEST(SoundOfAMove, SilentWhenOffAndTheSwitchSilencesWhatSounds)
{
    {
        SoundGame game(false);
        game.FirstMove(FastForwardTicks);
        EXPECT_TRUE(PlayedEffects().empty());
    }
    SoundGame game(true);
    game.Click(10);
    game.Frames(1);
    EXPECT_EQ(PlayedEffects().size(), 1u);
    ToggleSound(stderr);
    EXPECT_FALSE(g_options.sound);
    EXPECT_EQ(SilencedCount(), 1);
    game.Click(11);
    game.Frames(FastForwardTicks);
    EXPECT_EQ(PlayedEffects().size(), 1u);
    ToggleSound(stderr);
    EXPECT_TRUE(g_options.sound);
    game.Click(20);
    game.Frames(1);
    EXPECT_EQ(PlayedEffects().size(), 2u);
}

TEST(SoundOfAMove, ANewBoardIsNoTicksDoing)
{
    SoundGame game(true);
    // A board replaced mid-refill, as a new game or a kept game does,
    // grows nothing and crosses no score line.
    g_board->phase = PhaseRefill;
    g_board->phaseFrames = 3;
    g_board->tiles[0][0] = EmptyTile;
    g_board->score = -4;
    ForgetSoundBoard();
    FillBoard(*g_board);
    g_board->phase = PhaseIdle;
    g_board->phaseFrames = 0;
    g_board->score = 10;
    ForgetSoundBoard();
    game.Frames(1);
    EXPECT_TRUE(PlayedEffects().empty());
}

TEST(SoundOfAMove, AFailedDeviceWarnsOnceAndStaysSilent)
{
    FreshBoard fresh;
    const Options saved = g_options;
    g_options.sound = true;
    ResetAudioRecording(false);
    std::FILE* err = std::tmpfile();
    ASSERT_NE(err, nullptr);
    StartSound(err);
    OnPointerMove(*g_board, CellCentreX(*g_board, 10), CellCentreY(*g_board, 10));
    OnButtonRelease(*g_board);
    for (int32_t frame = 0; frame < 3; ++frame) {
        UpdateGame(*g_board, TickSeconds);
        g_afterTick();
        PlayFrameSounds();
    }
    std::rewind(err);
    char line[256];
    int32_t lines = 0;
    while (std::fgets(line, sizeof line, err) != nullptr) {
        ++lines;
        EXPECT_NE(std::string(line).find("warning: no sound"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(PlayedEffects().empty());
    std::fclose(err);
    StopSound();
    g_options = saved;
}
