// Frame files: the picture encoded as a PNG by SDL_image, written beside
// its place and renamed there.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files/files.h"
#include "platform/gfx/gfx_internal.h"

namespace {

// Encodes the picture into file; on failure it records why and leaves 0
// in errno. A failed write shows as the encoder's own complaint; the
// system's reason says more.
bool WritePng(std::FILE* file, void* user)
{
    SDL_Surface* surface = static_cast<SDL_Surface*>(user);
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_FALSE);
    const bool encoded = stream != nullptr && IMG_SavePNG_RW(surface, stream, 0) == 0;
    const int encodeError = errno;
    if (!encoded) {
        if (std::ferror(file)) {
            SetGfxError("%s", std::strerror(encodeError));
        } else {
            SetGfxError("%s", stream != nullptr ? IMG_GetError() : SDL_GetError());
        }
    }
    if (stream != nullptr) SDL_RWclose(stream);
    errno = 0;
    return encoded;
}

}  // namespace

bool SaveSurface(SDL_Surface* surface, const char* path)
{
    const FileReplacement how{".tolvane-frame-XXXXXX", false, false, true, true};
    ReplaceFailure failure;
    if (ReplaceFile(path, how, WritePng, surface, failure)) return true;
    if (failure.error != 0) SetGfxError("%s", std::strerror(failure.error));
    return false;
}
