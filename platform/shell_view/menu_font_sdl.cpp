// The menus' and the About box's fonts: a sans-serif face the font lookup
// finds, one with Hangul where there is one, opened at the picture's
// scale.
#include <SDL_ttf.h>

#include <cstdio>

#include "platform/fonts/fonts_sdl.h"
#include "platform/shell_view/shell_view_internal.h"

FontFace g_regularFace{};
FontFace g_boldFace{};
TTF_Font* g_regular = nullptr;
TTF_Font* g_bold = nullptr;
int32_t g_fontPixels = 0;

// The menu font's size at the picture's scale.
int32_t ScaledFontPixels()
{
    const int32_t pixels = static_cast<int32_t>(FontPixels * PictureScale(g_placement) + 0.5);
    return pixels > 0 ? pixels : 1;
}

// The menus' and the About box's font at a weight: a sans-serif face with
// Hangul for the About text, or else one for Latin text alone, which the
// menus need, and the warning that the About text's Hangul will not show.
bool FindFont(int32_t weight, FontFace& face)
{
    const bool found = FindSansFace(weight, face);
    if (found && !face.hasHangul) {
        std::snprintf(g_uiWarning, sizeof g_uiWarning,
                      "no font with Hangul such as %s is installed%s; "
                      "the About box's Korean text is drawn with %s",
                      g_fontAdvice.hangulExample, g_fontAdvice.hangulPackage, face.family);
    }
    if (!found) {
        std::snprintf(g_uiError, sizeof g_uiError, "cannot find any scalable sans-serif font for the menus through %s%s",
                      g_fontAdvice.lookup, g_fontAdvice.sansPackage);
    }
    return found;
}

TTF_Font* OpenFont(const FontFace& face, int32_t pixels)
{
    TTF_Font* font = OpenFace(face, pixels);
    if (font == nullptr) {
        std::snprintf(g_uiError, sizeof g_uiError, "cannot open the menu font '%s': %s", FaceName(face),
                      TTF_GetError());
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

void CloseFonts()
{
    ForgetLabels();
    if (g_bold != nullptr) TTF_CloseFont(g_bold);
    if (g_regular != nullptr) TTF_CloseFont(g_regular);
    g_bold = nullptr;
    g_regular = nullptr;
    g_fontPixels = 0;
}

// Opens both fonts at a size; the labels are rendered anew as they are
// drawn.
bool OpenFontsAt(int32_t pixels)
{
    CloseFonts();
    g_regular = OpenFont(g_regularFace, pixels);
    g_bold = g_regular != nullptr ? OpenFont(g_boldFace, pixels) : nullptr;
    if (g_bold == nullptr) {
        CloseFonts();
        return false;
    }
    g_fontPixels = pixels;
    return true;
}
