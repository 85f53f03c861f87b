// The About box's icon from the data folder at the picture's scale: every
// icon file read and decoded once, at the start, through the checked
// reader; a scale change only picks among them.
#include <SDL.h>

#include <cstdio>
#include <string>

#include "platform/files/files.h"
#include "platform/gfx/gfx_sdl.h"
#include "platform/image/image.h"
#include "platform/shell_view/shell_view_internal.h"

SDL_Texture* g_icon = nullptr;

namespace {

constexpr int32_t IconSizes[] = {32, 48, 64, 128, 256};
constexpr int32_t IconCount = 5;

// Each file's picture, null when it is missing or was refused, and its
// texture once a scale needed it.
SDL_Surface* g_iconPictures[IconCount] = {};
SDL_Texture* g_iconTextures[IconCount] = {};

}  // namespace

void ReadIcons()
{
    for (int32_t i = 0; i < IconCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "icon%d.png", IconSizes[i]);
        const std::string path = DataFile(name);
        std::string why;
        g_iconPictures[i] = ReadIconFile(path.c_str(), why);
        if (!why.empty()) AddUiWarning(("the About icon " + path + " is not used: " + why).c_str());
    }
}

// Drawn 32 picture pixels square: the smallest of the icons at least as
// large as that in the window, or the 32-pixel one, or the largest there
// is; without any the box shows none.
void LoadIcon()
{
    const int32_t wanted = ToWindow(GfxRect{0, 0, 32, 32}).w;
    int32_t chosen = -1;
    for (int32_t i = 0; i < IconCount && chosen < 0; ++i) {
        if (g_iconPictures[i] != nullptr && IconSizes[i] >= wanted) chosen = i;
    }
    if (chosen < 0 && g_iconPictures[0] != nullptr) chosen = 0;
    for (int32_t i = IconCount - 1; i >= 0 && chosen < 0; --i) {
        if (g_iconPictures[i] != nullptr) chosen = i;
    }
    g_icon = nullptr;
    if (chosen < 0) return;
    if (g_iconTextures[chosen] == nullptr) {
        SDL_Texture* texture = SDL_CreateTextureFromSurface(GfxSdlRenderer(g_uiDevice), g_iconPictures[chosen]);
        if (texture == nullptr) return;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        g_iconTextures[chosen] = texture;
    }
    g_icon = g_iconTextures[chosen];
}

void ReleaseIcons()
{
    for (int32_t i = 0; i < IconCount; ++i) {
        if (g_iconTextures[i] != nullptr) SDL_DestroyTexture(g_iconTextures[i]);
        if (g_iconPictures[i] != nullptr) SDL_FreeSurface(g_iconPictures[i]);
        g_iconTextures[i] = nullptr;
        g_iconPictures[i] = nullptr;
    }
    g_icon = nullptr;
}
