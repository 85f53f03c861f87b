// Checks the sound tool's output: the files kept in resources/ are exactly
// what the tool draws, each a plain 16-bit mono PCM WAV that SDL
// reads, audible without clipping, starting and ending quietly, and the
// vanish pitches rising in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<unsigned char> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t Le32(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

uint16_t Le16(const std::vector<unsigned char>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

struct Wav {
    bool ok = false;
    std::string problem;
    std::vector<int16_t> samples;
};

Wav Parse(const std::vector<unsigned char>& b)
{
    Wav wav;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt ") {
        wav.problem = "no RIFF WAVE header";
        return wav;
    }
    if (Le32(b, 4) != b.size() - 8) wav.problem = "RIFF size does not match the file";
    else if (Le32(b, 16) != 16 || Le16(b, 20) != 1) wav.problem = "not plain PCM";
    else if (Le16(b, 22) != 1 || Le16(b, 34) != 16) wav.problem = "not 16-bit mono";
    else if (Le32(b, 24) != 22050 || Le32(b, 28) != 44100 || Le16(b, 32) != 2) wav.problem = "not 22050 Hz";
    else if (std::string(b.begin() + 36, b.begin() + 40) != "data" || Le32(b, 40) != b.size() - 44)
        wav.problem = "data chunk does not fill the file";
    if (!wav.problem.empty()) return wav;
    for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(Le16(b, at)));
    wav.ok = true;
    return wav;
}

std::vector<std::string> ExpectedNames()
{
    std::vector<std::string> names = {"sound-pick.wav", "sound-swap.wav"};
    for (int pitch = 0; pitch < 12; ++pitch) {
        names.push_back(std::string("sound-vanish") + (pitch < 10 ? "0" : "") + std::to_string(pitch) + ".wav");
    }
    names.insert(names.end(), {"sound-grow.wav", "sound-gameover.wav", "sound-recover.wav"});
    return names;
}

// Sign changes per second over the loud part: the vanish pop is one
// partial far above the others, so this follows its pitch.
double Crossings(const std::vector<int16_t>& samples)
{
    int32_t count = 0;
    for (size_t i = 1; i < samples.size() / 2; ++i) {
        if ((samples[i - 1] < 0) != (samples[i] < 0)) ++count;
    }
    return count / (static_cast<double>(samples.size() / 2) / 22050.0);
}

class SoundFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fs::remove_all(TOLVANE_SOUND_SCRATCH);
        const std::string command = std::string("'") + TOLVANE_SOUND_EXE + "' '" + TOLVANE_SOUND_SCRATCH + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
};

TEST_F(SoundFiles, KeptFilesAreWhatTheToolDraws)
{
    std::vector<std::string> drawn;
    for (const auto& entry : fs::directory_iterator(TOLVANE_SOUND_SCRATCH)) drawn.push_back(entry.path().filename());
    std::sort(drawn.begin(), drawn.end());
    std::vector<std::string> expected = ExpectedNames();
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(drawn, expected);
    for (const std::string& name : ExpectedNames()) {
        EXPECT_EQ(ReadBytes(fs::path(TOLVANE_SOUND_SCRATCH) / name), ReadBytes(fs::path(TOLVANE_RESOURCES) / name))
            << name << " in resources/ is not what tools/make-sounds.sh draws";
    }
}

TEST_F(SoundFiles, EachIsShortAudibleAndUnclipped)
{
    for (const std::string& name : ExpectedNames()) {
        const Wav wav = Parse(ReadBytes(fs::path(TOLVANE_SOUND_SCRATCH) / name));
        ASSERT_TRUE(wav.ok) << name << ": " << wav.problem;
        EXPECT_LE(wav.samples.size(), 22050u / 2) << name << " lasts more than half a second";
        int32_t peak = 0;
        for (const int16_t s : wav.samples) peak = std::max(peak, std::abs(static_cast<int32_t>(s)));
        EXPECT_GT(peak, 32767 / 8) << name << " is too quiet";
        EXPECT_LT(peak, 32767 * 95 / 100) << name << " reaches full scale";
        // No click at either end: the first and last samples lie near zero.
        EXPECT_LT(std::abs(static_cast<int32_t>(wav.samples.front())), 600) << name;
        EXPECT_LT(std::abs(static_cast<int32_t>(wav.samples.back())), 600) << name;
    }
}

TEST_F(SoundFiles, VanishPitchesRiseASemitoneEach)
{
    double previous = 0.0;
    for (int pitch = 0; pitch < 12; ++pitch) {
        const std::string name = std::string("sound-vanish") + (pitch < 10 ? "0" : "") + std::to_string(pitch) + ".wav";
        const Wav wav = Parse(ReadBytes(fs::path(TOLVANE_SOUND_SCRATCH) / name));
        ASSERT_TRUE(wav.ok) << name;
        const double rate = Crossings(wav.samples);
        if (pitch > 0) {
            EXPECT_GT(rate / previous, 1.03) << name << " is not higher than the one below";
            EXPECT_LT(rate / previous, 1.09) << name << " rises more than a semitone";
        }
        previous = rate;
    }
}

}  // namespace
