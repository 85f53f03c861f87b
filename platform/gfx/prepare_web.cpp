// What the back end reads before there is a device, in the browser: the
// page gives the game no threads, so the tile sheet is decoded and the
// HUD font's face found when they are asked for, as without a thread
// elsewhere.
#include "platform/gfx/gfx_internal.h"
#include "platform/graphics.h"

void GfxPrepareTexture(const char*, int32_t, int32_t, uint32_t) {}

bool TakePreparedSheet(const char*, int32_t, int32_t, uint32_t, SDL_Surface*& upright, SDL_Surface*& turned)
{
    upright = nullptr;
    turned = nullptr;
    return false;
}

void LetGoPreparedSheet() {}

void GfxPrepareFont(int32_t, int32_t, const char*) {}
