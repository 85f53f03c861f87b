// The fonts room's door for the SDL back ends of other rooms: a face that
// fonts.h found, opened with SDL_ttf.
#pragma once

#include <SDL_ttf.h>

#include <cstdint>

#include "platform/fonts/fonts.h"

// The face at a point size; null with SDL_ttf's error set.
TTF_Font* OpenFace(const FontFace& face, int32_t pointSize);
