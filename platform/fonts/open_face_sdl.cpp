// Opening a face found by either font lookup with SDL_ttf: from its file,
// or from the bytes the lookup holds.
#include "platform/fonts/fonts_sdl.h"

TTF_Font* OpenFace(const FontFace& face, int32_t pointSize)
{
    if (face.bytes == nullptr) return TTF_OpenFontIndex(face.path, pointSize, face.index);
    SDL_RWops* file = SDL_RWFromConstMem(face.bytes, static_cast<int>(face.size));
    if (file == nullptr) return nullptr;
    return TTF_OpenFontIndexRW(file, 1, pointSize, face.index);
}

const char* FaceName(const FontFace& face)
{
    return face.bytes == nullptr ? face.path : face.family;
}
