// Decoding a PNG tile sheet with libpng into an ARGB8888 surface, quietly:
// a damaged file gives its reason back instead of libpng's lines on
// standard error, so a refused sheet costs the player one line of output.
#include <SDL.h>
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/image/image.h"

namespace {

struct PngInput {
    const unsigned char* bytes;
    size_t size;
    size_t at;
    char* reason;
    size_t reasonSize;
};

void OnError(png_structp png, png_const_charp message)
{
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    SDL_strlcpy(input->reason, message, input->reasonSize);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void ReadInput(png_structp png, png_bytep out, png_size_t count)
{
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (input->size - input->at < count) png_error(png, "the file ends before the image does");
    std::memcpy(out, input->bytes + input->at, count);
    input->at += count;
}

}  // namespace

// Nothing with a destructor lives in this function: libpng leaves it by
// longjmp on an error.
SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, int32_t maxSide, char* reason,
                       size_t reasonSize)
{
    PngInput input{bytes, size, 0, reason, reasonSize};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, OnError, OnWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        SDL_strlcpy(reason, "out of memory", reasonSize);
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    SDL_Surface* volatile surface = nullptr;
    png_bytep* volatile rows = nullptr;
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_read_struct(&png, &info, nullptr);
        SDL_FreeSurface(surface);
        SDL_free(rows);
        return nullptr;
    }
    png_set_user_limits(png, static_cast<png_uint_32>(maxSide), static_cast<png_uint_32>(maxSide));
    png_set_read_fn(png, &input, ReadInput);
    png_read_info(png, info);
    // Whatever the colour type and depth: 8-bit B, G, R, A in memory.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int32_t width = static_cast<int32_t>(png_get_image_width(png, info));
    const int32_t height = static_cast<int32_t>(png_get_image_height(png, info));
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_BGRA32);
    rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * static_cast<size_t>(height)));
    if (surface == nullptr || rows == nullptr) png_error(png, "out of memory");
    for (int32_t y = 0; y < height; ++y) {
        rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    SDL_free(rows);
    return surface;
}
