// The audio room through SDL's disk driver, which writes what the device
// would play into a file: an effect is heard, a folder without the
// effects or with a damaged one is one warning and plays the rest, and a
// driver that does not exist is silence with one warning, once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio.h"

namespace {

namespace fs = std::filesystem;

struct DiskDevice {
    fs::path folder;
    fs::path file;
    explicit DiskDevice(const char* name)
    {
        folder = fs::temp_directory_path() / ("tolvane-audio-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "device.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~DiskDevice()
    {
        StopAudio();
        fs::remove_all(folder);
    }
    // The samples that are not silence, once the device has had time to
    // play what was started.
    int64_t Heard() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        int64_t loud = 0;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) loud += (bytes[i] != 0 || bytes[i + 1] != 0) ? 1 : 0;
        return loud;
    }
};

const fs::path Resources = fs::path(TOLVANE_SOURCE_DIR) / "resources";

}  // namespace

TEST(Audio, EveryEffectReachesTheDevice)
{
    DiskDevice device("all");
    std::string warning = "not cleared";
    ASSERT_TRUE(StartAudio(Resources.string(), warning));
    EXPECT_EQ(warning, "");
    EXPECT_TRUE(AudioStarted());
    EXPECT_EQ(device.Heard(), 0);
    for (int32_t effect = SoundPick; effect < SoundEffects; ++effect) {
        PlayEffect(static_cast<SoundEffect>(effect), VanishPitches - 1);
    }
    EXPECT_GT(device.Heard(), 4000);
    // Silenced, nothing more is written but silence.
    SilenceAudio();
    const int64_t before = device.Heard();
    EXPECT_EQ(device.Heard(), before);
}

TEST(Audio, TheDeviceRestsOnceNothingSoundsAndOpensForTheNextEffect)
{
    DiskDevice device("rest");
    std::string warning;
    ASSERT_TRUE(StartAudio(Resources.string(), warning));
    const auto size = [&device] {
        std::error_code error;
        const auto bytes = fs::file_size(device.file, error);
        return error ? static_cast<uintmax_t>(0) : bytes;
    };
    PlayEffect(SoundGameOver, 0);
    const int32_t sounding = AudioSoundingMs();
    EXPECT_GT(sounding, 300);
    EXPECT_LE(sounding, 500);
    // While the effect sounds the device stays open and goes on writing.
    RestAudio();
    const uintmax_t early = size();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(size(), early);
    while (AudioSoundingMs() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(device.Heard(), 4000);
    RestAudio();
    const uintmax_t rested = size();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(size(), rested) << "a resting device goes on writing";
    EXPECT_EQ(AudioSoundingMs(), 0);
    // The next effect opens the device again (the disk driver starts its
    // file afresh) and is heard.
    PlayEffect(SoundSwap, 0);
    EXPECT_GT(device.Heard(), 1000);
}

TEST(Audio, MissingAndDamagedEffectsWarnOnceAndTheRestPlay)
{
    DiskDevice device("some");
    fs::copy_file(Resources / "sound-swap.wav", device.folder / "sound-swap.wav");
    std::ofstream(device.folder / "sound-pick.wav") << "RIFF, but not a sound";
    std::string warning;
    ASSERT_TRUE(StartAudio(device.folder.string(), warning));
    EXPECT_EQ(warning, "16 sounds are silent: sound-pick.wav is not a WAV sound SDL reads");
    PlayEffect(SoundPick, 0);
    PlayEffect(SoundVanish, 3);
    EXPECT_EQ(device.Heard(), 0);
    PlayEffect(SoundSwap, 0);
    EXPECT_GT(device.Heard(), 1000);
}

TEST(Audio, ADriverThatDoesNotExistIsSilenceWarnedOfOnce)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string warning;
    EXPECT_FALSE(StartAudio(Resources.string(), warning));
    EXPECT_EQ(warning.rfind("no sound: ", 0), 0u) << warning;
    EXPECT_NE(warning.find("no-such-driver"), std::string::npos) << warning;
    EXPECT_FALSE(AudioStarted());
    PlayEffect(SoundSwap, 0);
    SilenceAudio();
    EXPECT_FALSE(StartAudio(Resources.string(), warning));
    EXPECT_EQ(warning, "");
    StopAudio();
}
