// The HUD font: the face the font lookup finds (the face asked for if
// it is installed, else the best sans-serif face, one with Hangul first),
// sized so its line is no taller than asked, and rendered once into a glyph
// atlas, so drawing text later allocates nothing whatever the text says.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstring>

#include "platform/fonts/fonts_sdl.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/graphics.h"

namespace {

constexpr int32_t AtlasWidth = 512;
constexpr int32_t GlyphCount = GfxLastGlyph - GfxFirstGlyph + 1;

// The face asked for if it is installed, else the best sans-serif face:
// the HUD line is plain ASCII and any sans-serif face will do, one with
// Hangul first, as that is the look the face asked for has. A face lighter
// than the weight asked for is made bold by SDL_ttf.
bool FindFace(const char* face, int32_t weight, FontFace& found)
{
    if (!FindNamedFace(face, weight, found) && !FindSansFace(weight, found)) {
        SetGfxError("cannot open the HUD font: %s finds neither '%s' nor any scalable sans-serif face%s",
                    g_fontAdvice.lookup, face, g_fontAdvice.sansPackage);
        return false;
    }
    return true;
}

// The smallest rectangle of the surface holding every pixel with ink;
// zero width when there is none.
SDL_Rect InkBounds(SDL_Surface* glyph)
{
    int32_t left = glyph->w, right = -1, top = glyph->h, bottom = -1;
    for (int32_t y = 0; y < glyph->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(glyph->pixels) +
                                                            static_cast<ptrdiff_t>(y) * glyph->pitch);
        for (int32_t x = 0; x < glyph->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    }
    if (right < 0) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

// Renders every printable ASCII glyph and packs its inked part into shelves
// of the atlas; false with the error set.
//
// SDL_ttf renders a lone glyph as it would a one-character line: the pen at
// the surface's left edge (or further right by a negative left bearing), the
// line's top at its top row (or lower by as much as the glyph reaches above
// the ascent), and the surface as tall as the line or the glyph, whichever
// is taller. Each cell keeps its offset from the pen and the line's top, so
// glyphs that reach beyond the line (descenders below it, accents above it)
// are drawn where a whole rendered line has them, and no cell overlaps
// another however tall it is.
bool BuildAtlas(TTF_Font* ttf, GfxFont& font, const char* fontPath)
{
    SDL_Surface* rendered[GlyphCount] = {};
    SDL_Rect ink[GlyphCount] = {};
    const int32_t ascent = TTF_FontAscent(ttf);
    int32_t penX = 0;
    int32_t penY = 0;
    int32_t shelfHeight = 0;
    bool ok = true;
    for (int32_t i = 0; i < GlyphCount && ok; ++i) {
        const Uint32 c = static_cast<Uint32>(GfxFirstGlyph + i);
        GfxGlyph& glyph = font.glyphs[i];
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (!TTF_GlyphIsProvided32(ttf, c) || TTF_GlyphMetrics32(ttf, c, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            continue;  // shown as '?' below
        }
        glyph.advance = advance;
        rendered[i] = TTF_RenderGlyph32_Blended(ttf, c, SDL_Color{255, 255, 255, 255});
        if (rendered[i] == nullptr) {
            SetGfxError("cannot render the HUD font %s: %s", fontPath, TTF_GetError());
            ok = false;
            break;
        }
        ink[i] = InkBounds(rendered[i]);
        if (ink[i].w == 0) continue;
        const int32_t penInSurface = minX < 0 ? -minX : 0;
        const int32_t lineTopInSurface = maxY > ascent ? maxY - ascent : 0;
        glyph.offsetX = ink[i].x - penInSurface;
        glyph.offsetY = ink[i].y - lineTopInSurface;
        if (penX + ink[i].w > AtlasWidth) {
            penX = 0;
            penY += shelfHeight + 1;
            shelfHeight = 0;
        }
        glyph.cell = SDL_Rect{penX, penY, ink[i].w, ink[i].h};
        penX += ink[i].w + 1;
        if (ink[i].h > shelfHeight) shelfHeight = ink[i].h;
    }
    SDL_Surface* atlas = ok ? SDL_CreateRGBSurfaceWithFormat(0, AtlasWidth, penY + shelfHeight + 1, 32,
                                                             SDL_PIXELFORMAT_ARGB8888)
                            : nullptr;
    if (ok && atlas == nullptr) {
        SetGfxError("cannot make the HUD font's glyph atlas: %s", SDL_GetError());
        ok = false;
    }
    for (int32_t i = 0; i < GlyphCount; ++i) {
        if (rendered[i] == nullptr) continue;
        if (atlas != nullptr && font.glyphs[i].cell.w > 0) {
            SDL_SetSurfaceBlendMode(rendered[i], SDL_BLENDMODE_NONE);
            SDL_Rect cell = font.glyphs[i].cell;
            SDL_BlitSurface(rendered[i], &ink[i], atlas, &cell);
        }
        SDL_FreeSurface(rendered[i]);
    }
    if (!ok) return false;
    // Characters the face lacks show as its question mark.
    const GfxGlyph question = font.glyphs['?' - GfxFirstGlyph];
    for (int32_t i = 0; i < GlyphCount; ++i) {
        if (font.glyphs[i].advance == 0 && font.glyphs[i].cell.w == 0) font.glyphs[i] = question;
    }
    font.atlas = SDL_CreateTextureFromSurface(font.device->renderer, atlas);
    SDL_FreeSurface(atlas);
    if (font.atlas == nullptr) {
        SetGfxError("cannot make the HUD font's glyph atlas: %s", SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(font.atlas, SDL_BLENDMODE_BLEND);
    return true;
}

// The face at the largest size whose line fits in height; null with the
// error set.
GfxFont* OpenAtHeight(GfxDevice* device, const FontFace& file, int32_t style, int32_t height)
{
    int32_t size = height;
    TTF_Font* ttf = OpenFace(file, size);
    if (ttf == nullptr) {
        SetGfxError("cannot open the HUD font %s: %s", FaceName(file), TTF_GetError());
        return nullptr;
    }
    while (TTF_FontHeight(ttf) > height && size > 1) {
        --size;
        TTF_SetFontSize(ttf, size);
    }
    TTF_SetFontStyle(ttf, style);

    GfxFont* font = new GfxFont{};
    font->device = device;
    font->height = height;
    font->lineHeight = TTF_FontHeight(ttf);
    font->file = file;
    font->face = GfxFontFace{&font->file, size, TTF_GetFontStyle(ttf)};
    const bool built = BuildAtlas(ttf, *font, FaceName(file));
    TTF_CloseFont(ttf);
    if (!built) {
        delete font;
        return nullptr;
    }
    return font;
}

void ReleaseFont(GfxFont* font)
{
    if (font == nullptr) return;
    ReleaseFont(font->scaled);
    if (font->atlas != nullptr) SDL_DestroyTexture(font->atlas);
    delete font;
}

}  // namespace

// height is the height of a whole line, ascent and descent together: the
// largest size whose line fits in it is taken (a point size equal to height
// would draw taller lines).
GfxFont* GfxCreateFont(GfxDevice* device, int32_t height, int32_t weight, const char* face)
{
    if (device == nullptr) {
        SetGfxError("cannot open the HUD font: there is no graphics device");
        return nullptr;
    }
    if (height < 1 || height > 256) {
        SetGfxError("cannot open the HUD font: a height of %d pixels is out of range", height);
        return nullptr;
    }
    FontFace found{};
    if (!FindFace(face != nullptr ? face : "", weight, found)) return nullptr;
    const bool synthesizeBold = weight >= 600 && found.weight < 600;
    return OpenAtHeight(device, found, synthesizeBold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL, height);
}

GfxFont* FontAtScale(GfxFont* font, double scale)
{
    const int32_t height = static_cast<int32_t>(font->height * scale + 0.5);
    if (height == font->height) return font;
    if (font->scaled != nullptr && font->scaled->height == height) return font->scaled;
    ReleaseFont(font->scaled);
    font->scaled = nullptr;
    if (height < 1 || height > 1024) return font;
    // A failure here is no failure of the game; the error line stays as it was.
    const GfxErrorLine kept = KeepGfxError();
    font->scaled = OpenAtHeight(font->device, font->file, font->face.style, height);
    RestoreGfxError(kept);
    return font->scaled != nullptr ? font->scaled : font;
}

GfxFontFace GfxFontFaceOf(GfxFont* font)
{
    return font->face;
}

void GfxRelease(GfxFont* font)
{
    if (font == nullptr) return;
    // As for textures: a font made later may take this one's address.
    font->device->invalid = true;
    ReleaseFont(font);
}
