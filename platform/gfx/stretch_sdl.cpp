// Stretched regions kept from one frame to the next: a region of a sheet
// level drawn at a size other than its own is stretched once into a
// texture of that size, and later draws of it are plain copies.
#include <SDL.h>

#include "platform/gfx/gfx_internal.h"

namespace {

void ForgetCores(GfxStretchCache& cache, const SDL_Surface* from)
{
    for (int32_t i = 0; i < cache.coreCount;) {
        if (from == nullptr || cache.cores[i].from == from) {
            cache.cores[i] = cache.cores[--cache.coreCount];
        } else {
            ++i;
        }
    }
}

void Drop(GfxStretchCache& cache, int32_t index)
{
    // The cores found in its texels go with them.
    if (cache.entries[index].pixels != nullptr) {
        ForgetCores(cache, cache.entries[index].pixels);
        SDL_FreeSurface(cache.entries[index].pixels);
    }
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
    const bool made = StretchLinear(from, source, &target);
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

bool StretchOnce(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                 int32_t height, GfxStretched& stretched)
{
    SDL_Texture* texture = Stretch(device->renderer, from, source, width, height);
    if (texture == nullptr) return false;
    stretched = GfxStretched{from, source, width, height, texture, TexelsOf(device, texture), 0};
    return true;
}

void ReleaseStretch(GfxDevice* device, GfxStretched& stretched)
{
    if (stretched.pixels != nullptr) {
        if (device->stretched != nullptr) ForgetCores(*device->stretched, stretched.pixels);
        SDL_FreeSurface(stretched.pixels);
    }
    if (stretched.texture != nullptr) SDL_DestroyTexture(stretched.texture);
    stretched = GfxStretched{};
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

namespace {

bool Opaque(const SDL_Surface* from, int32_t x, int32_t y)
{
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(from->pixels) +
                                                        static_cast<ptrdiff_t>(y) * from->pitch);
    return (row[x] >> 24) == 0xFF;
}

bool OpaqueColumn(const SDL_Surface* from, int32_t x, int32_t top, int32_t bottom)
{
    for (int32_t y = top; y < bottom; ++y) {
        if (!Opaque(from, x, y)) return false;
    }
    return true;
}

bool OpaqueRow(const SDL_Surface* from, int32_t y, int32_t left, int32_t right)
{
    for (int32_t x = left; x < right; ++x) {
        if (!Opaque(from, x, y)) return false;
    }
    return true;
}

// Grows a rectangle from the region's centre texel a side at a time while
// the texels it takes in are all opaque. Not always the largest such
// rectangle, but for a tile, opaque but for its rim, nearly all of it.
SDL_Rect FindCore(const SDL_Surface* from, const SDL_Rect& source)
{
    const SDL_Rect image{0, 0, from->w, from->h};
    SDL_Rect region{};
    if (SDL_IntersectRect(&image, &source, &region) != SDL_TRUE) return SDL_Rect{0, 0, 0, 0};
    int32_t left = region.x + region.w / 2;
    int32_t top = region.y + region.h / 2;
    if (!Opaque(from, left, top)) return SDL_Rect{0, 0, 0, 0};
    int32_t right = left + 1;
    int32_t bottom = top + 1;
    for (bool grew = true; grew;) {
        const bool wider = left > region.x && OpaqueColumn(from, left - 1, top, bottom);
        if (wider) --left;
        const bool widerRight = right < region.x + region.w && OpaqueColumn(from, right, top, bottom);
        if (widerRight) ++right;
        const bool taller = top > region.y && OpaqueRow(from, top - 1, left, right);
        if (taller) --top;
        const bool tallerBelow = bottom < region.y + region.h && OpaqueRow(from, bottom, left, right);
        if (tallerBelow) ++bottom;
        grew = wider || widerRight || taller || tallerBelow;
    }
    return SDL_Rect{left - source.x, top - source.y, right - left, bottom - top};
}

}  // namespace

SDL_Rect OpaqueCore(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source)
{
    GfxStretchCache& cache = *device->stretched;
    for (int32_t i = 0; i < cache.coreCount; ++i) {
        if (cache.cores[i].from == from && SameRegion(cache.cores[i].source, source)) return cache.cores[i].core;
    }
    if (cache.coreCount == GfxCoreCapacity) cache.coreCount = 0;
    const SDL_Rect core = FindCore(from, source);
    cache.cores[cache.coreCount++] = GfxCore{from, source, core};
    return core;
}

void ForgetStretched(GfxDevice* device, const SDL_Surface* from)
{
    if (device == nullptr || device->stretched == nullptr) return;
    GfxStretchCache& cache = *device->stretched;
    ForgetCores(cache, from);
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
