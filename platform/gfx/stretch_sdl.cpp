// Stretched regions kept from one frame to the next: a region of a sheet
// level drawn at a size other than its own is stretched once into a
// texture of that size, and later draws of it are plain copies.
#include <SDL.h>

#include "platform/gfx/gfx_internal.h"

namespace {

void Drop(GfxStretchCache& cache, int32_t index)
{
    if (cache.entries[index].pixels != nullptr) SDL_FreeSurface(cache.entries[index].pixels);
    SDL_DestroyTexture(cache.entries[index].texture);
    cache.entries[index] = cache.entries[--cache.count];
}

bool SameRegion(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Stretches the region into the part of a streaming texture: into the
// texture's own pixels, so nothing is copied twice. Wrapping them in a
// surface allocates nothing.
bool StretchInto(SDL_Texture* texture, const SDL_Rect& part, const SDL_Surface* from, const SDL_Rect& source)
{
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) return false;
    SDL_Surface target{};
    target.format = const_cast<SDL_PixelFormat*>(from->format);
    target.w = part.w;
    target.h = part.h;
    target.pitch = pitch;
    target.pixels = pixels;
    target.clip_rect = SDL_Rect{0, 0, part.w, part.h};
    target.refcount = 1;
    SDL_Rect region = source;
    const bool made = SDL_SoftStretchLinear(const_cast<SDL_Surface*>(from), &region, &target, nullptr) == 0;
    SDL_UnlockTexture(texture);
    return made;
}

SDL_Texture* Stretch(SDL_Renderer* renderer, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                     int32_t height)
{
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return nullptr;
    if (!StretchInto(texture, SDL_Rect{0, 0, width, height}, from, source)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

}  // namespace

SDL_Surface* TexelsOf(GfxDevice* device, SDL_Texture* texture)
{
    if (!device->software || texture == nullptr) return nullptr;
    int width = 0;
    int height = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return nullptr;
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return nullptr;
    // The software renderer hands out its surface's own pixels and keeps
    // them where they are until the texture goes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(texels, width, height, 32, pitch,
                                                              SDL_PIXELFORMAT_ARGB8888);
    SDL_UnlockTexture(texture);
    return surface;
}

const GfxStretched* StretchedRegion(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source,
                                    int32_t width, int32_t height)
{
    GfxStretchCache& cache = *device->stretched;
    ++cache.uses;
    for (int32_t i = 0; i < cache.count; ++i) {
        GfxStretched& entry = cache.entries[i];
        if (entry.from == from && entry.width == width && entry.height == height && entry.source.x == source.x &&
            entry.source.y == source.y && entry.source.w == source.w && entry.source.h == source.h) {
            entry.lastUse = cache.uses;
            return &entry;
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
    GfxStretched& entry = cache.entries[cache.count++];
    entry = GfxStretched{from, source, width, height, texture, TexelsOf(device, texture), cache.uses};
    return &entry;
}

bool ScratchRegion(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                   int32_t height, SDL_Rect& at)
{
    GfxStretchCache& cache = *device->stretched;
    for (int32_t i = 0; i < cache.scratchCount; ++i) {
        const GfxScratchRegion& region = cache.scratch[i];
        if (region.from == from && region.at.w == width && region.at.h == height &&
            SameRegion(region.source, source)) {
            at = region.at;
            return true;
        }
    }
    // The next place in the last row, else a new row below it, else the
    // top again, over what was there.
    if (cache.rowLeft + width > GfxScratchSide) {
        cache.rowLeft = 0;
        cache.rowTop += cache.rowHeight;
        cache.rowHeight = 0;
    }
    if (cache.rowTop + height > GfxScratchSide || cache.scratchCount == GfxScratchRegions) {
        cache.scratchCount = 0;
        cache.rowLeft = 0;
        cache.rowTop = 0;
        cache.rowHeight = 0;
    }
    at = SDL_Rect{cache.rowLeft, cache.rowTop, width, height};
    if (!StretchInto(device->scratchTexture, at, from, source)) return false;
    cache.scratch[cache.scratchCount++] = GfxScratchRegion{from, source, at};
    cache.rowLeft += width;
    if (height > cache.rowHeight) cache.rowHeight = height;
    return true;
}

void ForgetStretched(GfxDevice* device, const SDL_Surface* from)
{
    if (device == nullptr || device->stretched == nullptr) return;
    GfxStretchCache& cache = *device->stretched;
    for (int32_t i = 0; i < cache.scratchCount;) {
        if (from == nullptr || cache.scratch[i].from == from) {
            cache.scratch[i] = cache.scratch[--cache.scratchCount];
        } else {
            ++i;
        }
    }
    for (int32_t i = 0; i < cache.count;) {
        if (from == nullptr || cache.entries[i].from == from) {
            Drop(cache, i);
        } else {
            ++i;
        }
    }
}
