// Stretched regions kept from one frame to the next: a region of a sheet
// level drawn at a size other than its own is stretched once into a
// texture of that size, and later draws of it are plain copies.
#include <SDL.h>

#include "platform/gfx/gfx_internal.h"

namespace {

void Drop(GfxStretchCache& cache, int32_t index)
{
    SDL_DestroyTexture(cache.entries[index].texture);
    cache.entries[index] = cache.entries[--cache.count];
}

SDL_Texture* Stretch(SDL_Renderer* renderer, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                     int32_t height)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    bool made = false;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // The texture's own pixels as the stretch's target, so nothing is
        // copied twice.
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
        SDL_Rect region = source;
        made = target != nullptr &&
               SDL_SoftStretchLinear(const_cast<SDL_Surface*>(from), &region, target, nullptr) == 0;
        SDL_FreeSurface(target);
        SDL_UnlockTexture(texture);
    }
    if (!made) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

SDL_Texture* StretchedRegion(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                             int32_t height)
{
    GfxStretchCache& cache = *device->stretched;
    ++cache.uses;
    for (int32_t i = 0; i < cache.count; ++i) {
        GfxStretched& entry = cache.entries[i];
        if (entry.from == from && entry.width == width && entry.height == height && entry.source.x == source.x &&
            entry.source.y == source.y && entry.source.w == source.w && entry.source.h == source.h) {
            entry.lastUse = cache.uses;
            return entry.texture;
        }
    }
    if (cache.count == GfxStretchedCapacity) {
        int32_t oldest = 0;
        for (int32_t i = 1; i < cache.count; ++i) {
            if (cache.entries[i].lastUse < cache.entries[oldest].lastUse) oldest = i;
        }
        Drop(cache, oldest);
    }
    SDL_Texture* texture = Stretch(device->renderer, from, source, width, height);
    if (texture == nullptr) return nullptr;
    cache.entries[cache.count++] = GfxStretched{from, source, width, height, texture, cache.uses};
    return texture;
}

void ForgetStretched(GfxDevice* device, const SDL_Surface* from)
{
    if (device == nullptr || device->stretched == nullptr) return;
    GfxStretchCache& cache = *device->stretched;
    for (int32_t i = 0; i < cache.count;) {
        if (from == nullptr || cache.entries[i].from == from) {
            Drop(cache, i);
        } else {
            ++i;
        }
    }
}
