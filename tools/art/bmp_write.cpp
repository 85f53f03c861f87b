// BMP encoding: a BITMAPFILEHEADER, a BITMAPINFOHEADER and the pixels as
// blue, green, red, each row padded to four bytes.
#include "bmp_write.h"
#include "little_endian.h"

std::vector<std::uint8_t> EncodeBmp(const Image& image) {
    const std::uint32_t row = (static_cast<std::uint32_t>(image.width) * 3 + 3) / 4 * 4;
    const std::uint32_t pixels = row * static_cast<std::uint32_t>(image.height);
    constexpr std::uint32_t kHeaders = 14 + 40;
    std::vector<std::uint8_t> out;
    out.reserve(kHeaders + pixels);
    out.push_back('B');
    out.push_back('M');
    Put32(out, kHeaders + pixels);
    Put32(out, 0);
    Put32(out, kHeaders);
    Put32(out, 40);
    Put32(out, static_cast<std::uint32_t>(image.width));
    Put32(out, static_cast<std::uint32_t>(image.height));  // positive: bottom row first
    Put16(out, 1);                                          // planes
    Put16(out, 24);                                         // bits a pixel
    Put32(out, 0);                                          // no compression
    Put32(out, pixels);
    Put32(out, 2835);  // 72 dots an inch, in dots a metre
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* texel = image.At(x, y);
            out.push_back(texel[2]);
            out.push_back(texel[1]);
            out.push_back(texel[0]);
        }
        for (std::uint32_t pad = static_cast<std::uint32_t>(image.width) * 3; pad < row; ++pad) out.push_back(0);
    }
    return out;
}
