// The SDL back end's text: a font's glyphs in one atlas texture, tinted
// when drawn, and the same face rendered again at a picture scale's size
// (font_sdl.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/fonts/fonts.h"
#include "platform/gfx/gfx.h"

struct GfxDevice;

// A glyph's place in the font's atlas and how it advances the pen.
struct GfxGlyph {
    SDL_Rect cell;     // its inked part in the atlas; zero width for none
    int32_t offsetX;   // from the pen to the cell's left edge
    int32_t offsetY;   // from the line's top to the cell's top edge
    int32_t advance;
};

constexpr int32_t GfxFirstGlyph = 32;
constexpr int32_t GfxLastGlyph = 126;

struct GfxFont {
    GfxDevice* device;
    SDL_Texture* atlas;  // white glyphs on transparent, tinted when drawn
    int32_t height;      // the line height asked for
    int32_t lineHeight;
    GfxFontFace face;    // what the atlas was rendered from
    FontFace file;       // face.file points here
    GfxGlyph glyphs[GfxLastGlyph - GfxFirstGlyph + 1];
    // The same face rendered for the last picture scale other than 1 that
    // drew it, so that scaled text is rasterised at its own size.
    GfxFont* scaled;
};

// The font to draw with in a picture at that scale, its glyphs in the
// render target's pixels: the font itself at scale 1, else one rendered at
// the scaled height the first time that scale draws it (the font itself
// when that fails). Null when no font at that scale can be had.
GfxFont* FontAtScale(GfxFont* font, double scale);

