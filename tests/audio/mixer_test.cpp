// The game's mixer without a device: the voices' sum at a volume, clamped
// at both ends, voices ending inside a buffer and across buffers, and a
// full set of voices dropping the next effect rather than cutting one off.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

namespace {

struct MixCase {
    const char* what;
    std::vector<std::vector<int16_t>> voices;  // started in this order
    int32_t volume;
    std::vector<int16_t> out;  // the first buffer, as long as this
};

}  // namespace

TEST(Mixer, TheVoicesAreSummedAtTheVolumeAndClamped)
{
    const MixCase cases[] = {
        {"nothing playing is silence", {}, 96, {0, 0, 0}},
        {"full volume leaves a voice as it is", {{1000, -1000, 32767, -32768}}, 128, {1000, -1000, 32767, -32768}},
        // Scaled toward zero: 3 * 96 / 128 = 2.25 and -3 * 96 / 128 = -2.25.
        {"three quarters truncates toward zero", {{3, -3, 100, -100}}, 96, {2, -2, 75, -75}},
        {"two voices add", {{1000, 2000, -500}, {100, -3000, -500}}, 128, {1100, -1000, -1000}},
        {"a sum above the top is clamped", {{30000, 20000}, {30000, 12767}}, 128, {32767, 32767}},
        {"a sum below the bottom is clamped", {{-30000, -20000}, {-30000, -12768}}, 128, {-32768, -32768}},
        // Each voice is scaled before the sum: 32767 * 96 / 128 = 24575.
        {"clamped after the volume", {{32767, 32767}, {32767, -32767}}, 96, {32767, 0}},
        {"a voice shorter than the buffer ends in silence", {{500, 600}, {7, 7, 7, 7}}, 128, {507, 607, 7, 7}},
    };
    for (const MixCase& c : cases) {
        MixVoice voices[4] = {};
        for (const std::vector<int16_t>& samples : c.voices) {
            ASSERT_TRUE(StartVoice(voices, 4, samples.data(), static_cast<int32_t>(samples.size()))) << c.what;
        }
        std::vector<int16_t> out(c.out.size(), 12345);
        MixVoices(voices, 4, c.volume, out.data(), static_cast<int32_t>(out.size()));
        EXPECT_EQ(out, c.out) << c.what;
    }
}

TEST(Mixer, AVoiceGoesOnInTheNextBufferAndIsFreedAtItsEnd)
{
    const std::vector<int16_t> samples = {1, 2, 3, 4, 5};
    MixVoice voices[2] = {};
    ASSERT_TRUE(StartVoice(voices, 2, samples.data(), 5));
    std::vector<int16_t> out(2);
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{1, 2}));
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{3, 4}));
    EXPECT_TRUE(AnyVoicePlays(voices, 2));
    // The last sample, then silence; the voice is free once it has ended.
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{5, 0}));
    EXPECT_FALSE(AnyVoicePlays(voices, 2));
    // Ending exactly at a buffer's end frees it too.
    ASSERT_TRUE(StartVoice(voices, 2, samples.data(), 4));
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_FALSE(AnyVoicePlays(voices, 2));
}

TEST(Mixer, WithEveryVoiceBusyTheNextEffectIsDroppedAndNoneIsCutOff)
{
    const std::vector<int16_t> a = {10, 10, 10, 10}, b = {20, 20}, c = {40, 40, 40, 40};
    MixVoice voices[2] = {};
    ASSERT_TRUE(StartVoice(voices, 2, a.data(), 4));
    ASSERT_TRUE(StartVoice(voices, 2, b.data(), 2));
    EXPECT_FALSE(StartVoice(voices, 2, c.data(), 4));
    std::vector<int16_t> out(2);
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{30, 30}));
    // The shorter voice has ended: its place takes the next effect, and
    // the first goes on beside it.
    ASSERT_TRUE(StartVoice(voices, 2, c.data(), 4));
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{50, 50}));
    // Stopped, everything is silence and every voice free.
    StopVoices(voices, 2);
    EXPECT_FALSE(AnyVoicePlays(voices, 2));
    MixVoices(voices, 2, MixFullVolume, out.data(), 2);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0}));
    // Nothing to play is no voice taken.
    EXPECT_FALSE(StartVoice(voices, 2, nullptr, 4));
    EXPECT_FALSE(StartVoice(voices, 2, a.data(), 0));
    EXPECT_FALSE(AnyVoicePlays(voices, 2));
}
