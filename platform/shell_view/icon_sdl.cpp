// The About box's icon, loaded from the data folder at the picture's scale.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <initializer_list>

#include "platform/files/files.h"
#include "platform/gfx/gfx.h"
#include "platform/shell_view/shell_view_internal.h"

SDL_Texture* g_icon = nullptr;

// The About box's icon, beside the tile sheet, drawn 32 picture pixels
// square: the smallest of the icon files at least as large as that in the
// window, or the 32-pixel one; without any the box shows none.
void LoadIcon()
{
    if (g_icon != nullptr) SDL_DestroyTexture(g_icon);
    g_icon = nullptr;
    const int32_t wanted = ToWindow(GfxRect{0, 0, 32, 32}).w;
    SDL_Surface* icon = nullptr;
    for (int32_t size : {32, 48, 64, 128, 256}) {
        if (size < wanted && size != 256) continue;
        char name[32];
        std::snprintf(name, sizeof name, "icon%d.png", size);
        icon = IMG_Load(DataFile(name).c_str());
        if (icon != nullptr) break;
    }
    if (icon == nullptr) icon = IMG_Load(DataFile("icon32.png").c_str());
    if (icon == nullptr) return;
    g_icon = SDL_CreateTextureFromSurface(GfxSdlRenderer(g_uiDevice), icon);
    SDL_FreeSurface(icon);
    if (g_icon != nullptr) {
        SDL_SetTextureBlendMode(g_icon, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(g_icon, SDL_ScaleModeLinear);
    }
}
