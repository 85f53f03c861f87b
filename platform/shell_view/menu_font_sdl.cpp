// The menus' and the About box's fonts: a sans-serif face found through
// fontconfig, one with Hangul where there is one, opened at the picture's
// scale.
#include <SDL_ttf.h>

#include <cstdio>

#include "platform/fonts/fonts.h"
#include "platform/shell_view/shell_view_internal.h"

FaceFile g_regularFace{};
FaceFile g_boldFace{};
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
bool FindFont(int32_t weight, FaceFile& face)
{
    bool hasHangul = false;
    FcPattern* match = MatchSansFace(weight, hasHangul);
    const bool found = match != nullptr && FaceFilePath(match, face.path, sizeof face.path, &face.index);
    if (found && !hasHangul) {
        std::snprintf(g_uiWarning, sizeof g_uiWarning,
                      "no font with Hangul such as NanumGothic is installed (Debian: fonts-nanum); "
                      "the About box's Korean text is drawn with %s",
                      FaceFamily(match));
    }
    if (match != nullptr) FcPatternDestroy(match);
    if (!found) {
        std::snprintf(g_uiError, sizeof g_uiError,
                      "cannot find any scalable sans-serif font for the menus through fontconfig "
                      "(Debian: fonts-dejavu-core)");
    }
    return found;
}

TTF_Font* OpenFont(const FaceFile& face, int32_t pixels)
{
    TTF_Font* font = TTF_OpenFontIndex(face.path, pixels, face.index);
    if (font == nullptr) {
        std::snprintf(g_uiError, sizeof g_uiError, "cannot open the menu font '%s': %s", face.path,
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
