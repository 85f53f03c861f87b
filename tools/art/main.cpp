// tolvane-art: draws the tile sheet and the icons (16 to 256 pixels, each drawn at its
// own size) and writes them as PNG files into the folder given on the command line.
#include <cstdio>
#include <filesystem>
#include <string>

#include "png_write.h"
#include "tile_art.h"

int main(int argc, char** argv) {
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

    struct Output {
        std::string name;
        Image image;
    };
    // The sheet keeps the .pdn name the game loads, though its content is a PNG.
    const Output outputs[] = {
        {"tile.pdn", DrawSheet()},
        {"icon16.png", DrawIcon(16)},
        {"icon32.png", DrawIcon(32)},
        {"icon48.png", DrawIcon(48)},
        {"icon64.png", DrawIcon(64)},
        {"icon128.png", DrawIcon(128)},
        {"icon256.png", DrawIcon(256)},
    };
    for (const Output& output : outputs) {
        const std::string path = (outDir / output.name).string();
        if (!WriteFile(path, EncodePng(output.image))) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
