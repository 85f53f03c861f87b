// tolvane-sound: draws the game's sound effects and writes each as a WAV
// file (PCM, 16-bit, mono) into the folder given on the command line.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "synth.h"
#include "wav_write.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path outDir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", outDir.string().c_str(), error.message().c_str());
        return 1;
    }
    for (const Effect& effect : DrawEffects()) {
        const std::string path = (outDir / effect.name).string();
        if (!WriteWav(path, effect.samples, kSoundRate)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
