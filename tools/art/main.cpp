// tolvane-art: draws the tile sheets (1 to 4 times the game's size) and the icons (16 to
// 256 pixels for the desktops, 192 and 512 for the web page's manifest, each drawn at its
// own size) and writes them as PNG files into the folder given on the command line, the
// desktop icons also together as tolvane.ico for the Windows build, and the Windows
// installer's side picture as installer.bmp.
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "bmp_write.h"
#include "ico_write.h"
#include "installer_art.h"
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
        bool inIco;
    };
    // The sheet keeps the .pdn name the game loads, though its content is a PNG; the
    // larger ones lie beside it as tile@2x.pdn and so on.
    std::vector<Output> outputs;
    outputs.push_back({"tile.pdn", DrawSheet(1), false});
    for (int factor = 2; factor <= kLargestSheetFactor; ++factor) {
        outputs.push_back({"tile@" + std::to_string(factor) + "x.pdn", DrawSheet(factor), false});
    }
    std::vector<IcoImage> icoImages;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        outputs.push_back({"icon" + std::to_string(size) + ".png", DrawIcon(size), true});
    }
    // A Windows icon holds no entry above 256 pixels; these are the web's alone.
    for (int size : {192, 512}) {
        outputs.push_back({"icon" + std::to_string(size) + ".png", DrawIcon(size), false});
    }
    for (const Output& output : outputs) {
        const std::string path = (outDir / output.name).string();
        std::vector<std::uint8_t> png = EncodePng(output.image);
        std::string reason;
        if (!WriteFile(path, png, reason)) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), reason.c_str());
            return 1;
        }
        if (output.inIco) icoImages.push_back({output.image.width, std::move(png)});
    }
    const std::string icoPath = (outDir / "tolvane.ico").string();
    std::string reason;
    if (!WriteFile(icoPath, EncodeIco(icoImages), reason)) {
        std::fprintf(stderr, "cannot write %s: %s\n", icoPath.c_str(), reason.c_str());
        return 1;
    }
    const std::string bmpPath = (outDir / "installer.bmp").string();
    if (!WriteFile(bmpPath, EncodeBmp(DrawInstallerPicture()), reason)) {
        std::fprintf(stderr, "cannot write %s: %s\n", bmpPath.c_str(), reason.c_str());
        return 1;
    }
    return 0;
}
