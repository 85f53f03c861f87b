// Image headers read for the size they state, each the way its decoder
// reads it (libpng, libjpeg, SDL's BMP reader, SDL_image's GIF reader), so
// that what is checked here is what the decoder would allocate for.
#include "platform/image/image.h"

#include <cstring>

namespace {

int64_t Big16(const unsigned char* at)
{
    return (static_cast<int64_t>(at[0]) << 8) | at[1];
}

int64_t Big32(const unsigned char* at)
{
    return (Big16(at) << 16) | Big16(at + 2);
}

int64_t Little16(const unsigned char* at)
{
    return (static_cast<int64_t>(at[1]) << 8) | at[0];
}

int64_t LittleSigned32(const unsigned char* at)
{
    const uint32_t value = static_cast<uint32_t>(Little16(at)) | (static_cast<uint32_t>(Little16(at + 2)) << 16);
    return static_cast<int32_t>(value);
}

constexpr const char* ShortHeader = "the file ends inside its header";

bool PngSize(const unsigned char* bytes, size_t size, int64_t& width, int64_t& height,
             const char*& reason)
{
    // The signature, then the IHDR chunk's length, type, width and height.
    if (size < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0) {
        reason = "no image header chunk first";
        return false;
    }
    width = Big32(bytes + 16);
    height = Big32(bytes + 20);
    return true;
}

bool IsJpegFrameMarker(unsigned char marker)
{
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// The frame header's size. Between markers, libjpeg passes over any bytes
// up to the next 0xFF, any run of 0xFF and any stuffed 0xFF 0x00; the walk
// does the same, so it finds the frame header libjpeg will use.
bool JpegSize(const unsigned char* bytes, size_t size, int64_t& width, int64_t& height,
              const char*& reason)
{
    size_t at = 2;  // past the start-of-image marker
    for (;;) {
        while (at < size && bytes[at] != 0xFF) ++at;
        while (at < size && bytes[at] == 0xFF) ++at;
        if (at >= size) {
            reason = "no frame header";
            return false;
        }
        const unsigned char marker = bytes[at++];
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            continue;  // a stuffed byte, or a marker without parameters
        }
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA) {
            // A second start, the end, or image data before any frame header.
            reason = "no frame header before the image data";
            return false;
        }
        if (size - at < 2) {
            reason = ShortHeader;
            return false;
        }
        const int64_t length = Big16(bytes + at);
        if (length < 2) {
            reason = "a marker segment of a bad length";
            return false;
        }
        if (IsJpegFrameMarker(marker)) {
            // Length, sample precision, height, width.
            if (size - at < 7) {
                reason = ShortHeader;
                return false;
            }
            height = Big16(bytes + at + 3);
            width = Big16(bytes + at + 5);
            return true;
        }
        if (static_cast<int64_t>(size - at) < length) {
            reason = "no frame header";
            return false;
        }
        at += static_cast<size_t>(length);
    }
}

bool BmpSize(const unsigned char* bytes, size_t size, int64_t& width, int64_t& height,
             const char*& reason)
{
    // The 14-byte file header, then the info header's own size.
    if (size < 18) {
        reason = ShortHeader;
        return false;
    }
    const int64_t infoSize = LittleSigned32(bytes + 14);
    if (infoSize == 12) {
        // The old core header: unsigned 16-bit sides.
        if (size < 22) {
            reason = ShortHeader;
            return false;
        }
        width = Little16(bytes + 18);
        height = Little16(bytes + 20);
        return true;
    }
    if (infoSize < 40) {
        reason = "an info header of an unknown kind";
        return false;
    }
    if (size < 26) {
        reason = ShortHeader;
        return false;
    }
    // Signed 32-bit sides; a negative height stores the rows top down.
    width = LittleSigned32(bytes + 18);
    height = LittleSigned32(bytes + 22);
    if (width < 0) width = -width;
    if (height < 0) height = -height;
    return true;
}

// Passes the data sub-blocks that follow an extension or a frame: each
// starts with its length, and an empty one ends them.
size_t SkipSubBlocks(const unsigned char* bytes, size_t size, size_t at)
{
    while (at < size) {
        const size_t length = bytes[at++];
        if (length == 0) break;
        at += length;
    }
    return at;
}

size_t ColourTableBytes(unsigned char flags)
{
    return (flags & 0x80) != 0 ? 3u * (2u << (flags & 7)) : 0u;
}

bool GifSize(const unsigned char* bytes, size_t size, int64_t& width, int64_t& height,
             const char*& reason)
{
    // Signature and version, then the logical screen descriptor.
    if (size < 13) {
        reason = ShortHeader;
        return false;
    }
    width = Little16(bytes + 6);
    height = Little16(bytes + 8);
    size_t at = 13 + ColourTableBytes(bytes[10]);
    bool frame = false;
    while (at < size) {
        const unsigned char introducer = bytes[at++];
        if (introducer == ';') break;  // the trailer
        if (introducer == '!') {
            at = SkipSubBlocks(bytes, size, at + 1);
        } else if (introducer == ',') {
            // Left, top, width, height, flags.
            if (size - at < 9) break;
            const int64_t frameWidth = Little16(bytes + at + 4);
            const int64_t frameHeight = Little16(bytes + at + 6);
            // SDL_image's reader refuses such a frame without a word.
            if (frameWidth == 0 || frameHeight == 0) {
                reason = "a frame without pixels";
                return false;
            }
            if (frameWidth > width) width = frameWidth;
            if (frameHeight > height) height = frameHeight;
            frame = true;
            at += 9 + ColourTableBytes(bytes[at + 8]);
            at = SkipSubBlocks(bytes, size, at + 1);  // past the LZW code size
        }
        // The decoder passes over any other byte; so does the walk.
    }
    if (!frame) {
        reason = "no image in it";
        return false;
    }
    return true;
}

}  // namespace

ImageFormat ImageFormatOf(const unsigned char* bytes, size_t size)
{
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(bytes, png, 8) == 0) return ImageFormat::Png;
    if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageFormat::Jpeg;
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return ImageFormat::Bmp;
    if (size >= 6 && (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0)) {
        return ImageFormat::Gif;
    }
    return ImageFormat::Unknown;
}

const char* ImageFormatName(ImageFormat format)
{
    switch (format) {
    case ImageFormat::Png:
        return "PNG";
    case ImageFormat::Jpeg:
        return "JPEG";
    case ImageFormat::Bmp:
        return "BMP";
    case ImageFormat::Gif:
        return "GIF";
    case ImageFormat::Unknown:
        break;
    }
    return "";
}

bool ImageHeaderSize(ImageFormat format, const unsigned char* bytes, size_t size, int64_t& width,
                     int64_t& height, const char*& reason)
{
    width = 0;
    height = 0;
    switch (format) {
    case ImageFormat::Png:
        return PngSize(bytes, size, width, height, reason);
    case ImageFormat::Jpeg:
        return JpegSize(bytes, size, width, height, reason);
    case ImageFormat::Bmp:
        return BmpSize(bytes, size, width, height, reason);
    case ImageFormat::Gif:
        return GifSize(bytes, size, width, height, reason);
    case ImageFormat::Unknown:
        break;
    }
    reason = "not an image in a format the game reads";
    return false;
}
