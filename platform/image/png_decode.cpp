// Decoding a PNG tile sheet into an ARGB8888 surface with libpng's
// simplified API, quietly: a damaged file gives its reason back instead of
// libpng's lines on standard error, so a refused sheet costs the player
// one line of output.
#include <SDL.h>
#include <png.h>

#include <cstdint>
#include <cstring>

#include "platform/image/image.h"

namespace {

// The reason for a refusal, in the game's words where libpng's own would
// name its reader rather than the file.
void SetReason(const png_image& image, char* reason, size_t reasonSize)
{
    const char* message = std::strcmp(image.message, "read beyond end of data") == 0
                              ? "the file ends before the image does"
                              : image.message;
    SDL_strlcpy(reason, message, reasonSize);
}

uint32_t BigEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

// The CRC-32 of a chunk's type and data, as PNG has it. Only the end chunk
// is checked this way (libpng checks the rest), so a bitwise loop does.
uint32_t ChunkCrc(const unsigned char* bytes, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// libpng's reader stops after the image data; a file is whole only once
// its chunks run on to the end chunk, with that chunk's CRC right. Null
// when it is, else the reason.
const char* MissingEnd(const unsigned char* bytes, size_t size)
{
    size_t at = 8;  // past the signature
    for (;;) {
        if (size - at < 12) return "the file ends before the image does";
        const uint32_t length = BigEndian(bytes + at);
        if (length > size - at - 12) return "the file ends before the image does";
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) {
            const uint32_t crc = ChunkCrc(bytes + at + 4, 4 + static_cast<size_t>(length));
            return BigEndian(bytes + at + 8 + length) == crc ? nullptr : "IEND: CRC error";
        }
        at += 12 + static_cast<size_t>(length);
    }
}

}  // namespace

SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, int32_t maxSide, char* reason,
                       size_t reasonSize)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes, size) == 0) {
        SetReason(image, reason, reasonSize);
        png_image_free(&image);
        return nullptr;
    }
    if (image.width > static_cast<png_uint_32>(maxSide) || image.height > static_cast<png_uint_32>(maxSide)) {
        SDL_strlcpy(reason,
                    image.width > static_cast<png_uint_32>(maxSide) ? "Image width exceeds user limit in IHDR"
                                                                    : "Image height exceeds user limit in IHDR",
                    reasonSize);
        png_image_free(&image);
        return nullptr;
    }
    // Whatever the colour type and depth: 8-bit B, G, R, A in memory. A
    // 16-bit file without a gamma of its own is taken as sRGB, as an 8-bit
    // one is, not as linear light.
    image.format = PNG_FORMAT_BGRA;
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(image.width),
                                                          static_cast<int>(image.height), 32, SDL_PIXELFORMAT_BGRA32);
    if (surface == nullptr) {
        SDL_strlcpy(reason, "out of memory", reasonSize);
        png_image_free(&image);
        return nullptr;
    }
    if (png_image_finish_read(&image, nullptr, surface->pixels, surface->pitch, nullptr) == 0) {
        SetReason(image, reason, reasonSize);
        png_image_free(&image);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    if (const char* missing = MissingEnd(bytes, size)) {
        SDL_strlcpy(reason, missing, reasonSize);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}
