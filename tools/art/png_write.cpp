// PNG encoding through libpng: every row filtered with whichever of the five
// filters libpng judges smallest, one zlib stream at a fixed level, window
// and strategy in a single IDAT chunk. No timestamps or text chunks, so the
// output depends only on the pixels.
#include "png_write.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "platform/files/files.h"

namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Encodes into out; false when libpng reported an error.
bool Encode(const Image& image, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_compression_window_bits(png, 15);
    png_set_compression_strategy(png, Z_DEFAULT_STRATEGY);
    // Room for the whole compressed image, so that it goes out as one chunk.
    const std::size_t raw = (static_cast<std::size_t>(image.width) * 4 + 1) * image.height;
    png_set_compression_buffer_size(png, compressBound(static_cast<uLong>(raw)));
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.At(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Image& image) {
    std::vector<std::uint8_t> out;
    if (!Encode(image, out)) throw std::runtime_error("libpng cannot encode the image");
    return out;
}

namespace {

bool WriteBytes(std::FILE* file, void* user) {
    const auto& bytes = *static_cast<const std::vector<std::uint8_t>*>(user);
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

}  // namespace

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& reason) {
    // Into a new file beside it that takes its place once complete, so a
    // full disk leaves the old art as it was. Readable by everyone, as the
    // files of a source tree are.
    const FileReplacement how{".tolvane-art-XXXXXX", false, true, true, false};
    ReplaceFailure failure;
    if (ReplaceFile(path.c_str(), how, WriteBytes, const_cast<std::vector<std::uint8_t>*>(&bytes), failure)) {
        return true;
    }
    reason = std::strerror(failure.error);
    return false;
}
