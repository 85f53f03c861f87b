// The labels of the menus and the About box, each rendered once per font
// and kept until the fonts are opened at another size, with the mnemonic
// letter underlined.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstring>

#include "platform/gfx/gfx_sdl.h"
#include "platform/shell_view/shell_view_internal.h"

namespace {

Label g_labels[MaxLabels];
int32_t g_labelCount = 0;

}  // namespace

// A label is found by its text's place and what it holds there, so that
// a line written anew (a box's scores) is rendered anew.
const Label* FindLabel(const char* text, TTF_Font* font)
{
    int32_t slot = g_labelCount;
    for (int32_t i = 0; i < g_labelCount; ++i) {
        if (g_labels[i].source == text && g_labels[i].font == font) {
            if (std::strncmp(g_labels[i].text, text, MaxLabelBytes - 1) == 0) return &g_labels[i];
            SDL_DestroyTexture(g_labels[i].texture);
            g_labels[i].texture = nullptr;
            g_labels[i].source = nullptr;
            slot = i;
            break;
        }
    }
    if (slot == MaxLabels) {
        ForgetLabels();
        slot = 0;
    }
    // The mnemonic letter is underlined.
    char shown[MaxLabelBytes];
    const int32_t mnemonicAt = UiShownLabel(text, shown, MaxLabelBytes);
    const int32_t length = static_cast<int32_t>(std::strlen(shown));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, length > 0 ? shown : " ", white);
    if (surface == nullptr) {
        return nullptr;
    }
    Label& label = g_labels[slot];
    label = Label{text, {}, font, nullptr, surface->w, surface->h, 0, 0};
    std::strncpy(label.text, text, MaxLabelBytes - 1);
    label.texture = SDL_CreateTextureFromSurface(GfxSdlRenderer(g_uiDevice), surface);
    SDL_FreeSurface(surface);
    if (slot == g_labelCount) ++g_labelCount;
    if (label.texture == nullptr) {
        label.source = nullptr;
        return nullptr;
    }
    SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
    if (mnemonicAt >= 0) {
        char prefix[MaxLabelBytes];
        std::memcpy(prefix, shown, static_cast<size_t>(mnemonicAt));
        prefix[mnemonicAt] = '\0';
        int w = 0;
        int h = 0;
        TTF_SizeUTF8(font, prefix, &w, &h);
        label.underlineX = w;
        const char letter[2] = {shown[mnemonicAt], '\0'};
        TTF_SizeUTF8(font, letter, &w, &h);
        label.underlineWidth = w;
    }
    return &label;
}

// The window pixels of a picture pixel's width, at least one.
int32_t PixelSize()
{
    const int32_t size = WindowX(g_placement, 1) - WindowX(g_placement, 0);
    return size > 0 ? size : 1;
}

// Draws a label with its top-left at the window pixel (x, y), shifted by
// shift picture pixels (a pushed button's label moves down and right).
void DrawLabel(SDL_Renderer* renderer, const char* text, TTF_Font* font, int32_t x, int32_t y,
               int32_t shift, Colour colour)
{
    const Label* label = FindLabel(text, font);
    if (label == nullptr) {
        return;
    }
    x += shift * PixelSize();
    y += shift * PixelSize();
    SDL_SetTextureColorMod(label->texture, colour.r, colour.g, colour.b);
    const SDL_Rect dest{x, y, label->width, label->height};
    SDL_RenderCopy(renderer, label->texture, nullptr, &dest);
    if (label->underlineWidth > 0) {
        const SDL_Rect line{x + label->underlineX, y + TTF_FontAscent(font) + PixelSize(),
                            label->underlineWidth, PixelSize()};
        SetColour(renderer, colour);
        SDL_RenderFillRect(renderer, &line);
    }
}

// Where a label goes to lie centred in a picture rectangle, in window pixels.
int32_t CentredLeft(const GfxRect& rect, const char* text, TTF_Font* font)
{
    const Label* label = FindLabel(text, font);
    const SDL_Rect area = ToWindow(rect);
    return area.x + (area.w - (label == nullptr ? 0 : label->width)) / 2;
}

int32_t CentredTop(const GfxRect& rect, TTF_Font* font)
{
    const SDL_Rect area = ToWindow(rect);
    return area.y + (area.h - TTF_FontHeight(font)) / 2;
}

int32_t WindowLeft(int32_t pictureX)
{
    return WindowX(g_placement, pictureX);
}

void ForgetLabels()
{
    for (int32_t i = 0; i < g_labelCount; ++i) {
        if (g_labels[i].texture != nullptr) SDL_DestroyTexture(g_labels[i].texture);
    }
    g_labelCount = 0;
}
