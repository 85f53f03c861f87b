// The installer's side picture: a vertical blue gradient with the game's
// 128-pixel icon laid over it near the top, in whole 8-bit steps so that
// every run gives the same bytes.
#include "installer_art.h"

#include "tile_art.h"

Image DrawInstallerPicture() {
    Image picture(kInstallerPictureWidth, kInstallerPictureHeight);
    // From the game's own blue at the top to a deep one at the bottom.
    const int top[3] = {0x5B, 0x86, 0xB5};
    const int bottom[3] = {0x1E, 0x35, 0x55};
    const int span = kInstallerPictureHeight - 1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* texel = picture.At(x, y);
            for (int c = 0; c < 3; ++c) texel[c] = static_cast<std::uint8_t>((top[c] * (span - y) + bottom[c] * y) / span);
            texel[3] = 255;
        }
    }
    const Image icon = DrawIcon(128);
    const int left = (kInstallerPictureWidth - icon.width) / 2;
    const int above = 48;
    for (int y = 0; y < icon.height; ++y) {
        for (int x = 0; x < icon.width; ++x) {
            const std::uint8_t* source = icon.At(x, y);
            std::uint8_t* texel = picture.At(left + x, above + y);
            const int alpha = source[3];
            for (int c = 0; c < 3; ++c) {
                texel[c] = static_cast<std::uint8_t>((source[c] * alpha + texel[c] * (255 - alpha) + 127) / 255);
            }
        }
    }
    return picture;
}
