// The software renderer's fills and alpha-blended copies at their own size,
// done straight into the render target's pixels instead of through SDL's
// renderer: most texels of a tile are opaque or empty, so four at a time
// are copied or passed over whole, and only the edges are blended. The
// results are SDL 2's own, pixel for pixel: the fill is the colour as the
// target's format maps it, the blend is that of SDL's blitter for 32-bit
// pixels with alpha on x86-64, and both are clipped as SDL clips them.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/raster/raster.h"

namespace {

// One texel with alpha over one pixel, as SDL's blitter does it: each of
// red, green and blue is s * a / 256 + d * (255 - a) / 256, each product
// rounded down on its own, and the alpha byte s_a * 255 / 256 + d_a *
// (255 - a) / 256.
inline uint32_t BlendTexel(uint32_t s, uint32_t d)
{
    const uint32_t a = s >> 24;
    const uint32_t na = 255 - a;
    const uint32_t b = (((s & 0xFF) * a) >> 8) + (((d & 0xFF) * na) >> 8);
    const uint32_t g = ((((s >> 8) & 0xFF) * a) >> 8) + ((((d >> 8) & 0xFF) * na) >> 8);
    const uint32_t r = ((((s >> 16) & 0xFF) * a) >> 8) + ((((d >> 16) & 0xFF) * na) >> 8);
    const uint32_t alpha = ((a * 255) >> 8) + (((d >> 24) * na) >> 8);
    return (alpha << 24) | (r << 16) | (g << 8) | b;
}

// How the alpha of four texels in a row stands: all opaque, all empty,
// or mixed.
enum class Four { Opaque, Empty, Mixed };

#if defined(__SSE2__)
inline Four AlphaOfFour(const uint32_t* texels)
{
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels));
    const int opaque = _mm_movemask_epi8(_mm_cmpeq_epi8(four, _mm_set1_epi8(-1))) & 0x8888;
    if (opaque == 0x8888) return Four::Opaque;
    const int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(four, _mm_setzero_si128())) & 0x8888;
    return empty == 0x8888 ? Four::Empty : Four::Mixed;
}
#else
inline Four AlphaOfFour(const uint32_t* texels)
{
    if ((texels[0] & texels[1] & texels[2] & texels[3]) >= 0xFF000000u) return Four::Opaque;
    return ((texels[0] | texels[1] | texels[2] | texels[3]) >> 24) == 0 ? Four::Empty : Four::Mixed;
}
#endif

void BlendRow(const uint32_t* from, uint32_t* to, int32_t width)
{
    int32_t x = 0;
    for (; x + 4 <= width; x += 4) {
        const Four four = AlphaOfFour(from + x);
        if (four == Four::Opaque) {
            std::memcpy(to + x, from + x, 16);
            continue;
        }
        if (four == Four::Empty) continue;
        for (int32_t k = 0; k < 4; ++k) {
            const uint32_t s = from[x + k];
            const uint32_t a = s >> 24;
            if (a == 255) {
                to[x + k] = s;
            } else if (a != 0) {
                to[x + k] = BlendTexel(s, to[x + k]);
            }
        }
    }
    for (; x < width; ++x) {
        const uint32_t s = from[x];
        const uint32_t a = s >> 24;
        if (a == 255) {
            to[x] = s;
        } else if (a != 0) {
            to[x] = BlendTexel(s, to[x]);
        }
    }
}

uint32_t* Row(SDL_Surface* surface, int32_t y)
{
    return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch);
}

const uint32_t* Row(const SDL_Surface* surface, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                             static_cast<ptrdiff_t>(y) * surface->pitch);
}

// The clip within the target.
SDL_Rect TargetClip(const SDL_Surface* target, const SDL_Rect& clip)
{
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect cut{0, 0, 0, 0};
    if (SDL_IntersectRect(&whole, &clip, &cut) != SDL_TRUE) return SDL_Rect{0, 0, 0, 0};
    return cut;
}

}  // namespace

bool OwnPixelsFit(const SDL_Surface* surface)
{
    return surface != nullptr && surface->format->BytesPerPixel == 4 && surface->pixels != nullptr &&
           surface->format->Rmask == 0xFF0000 && surface->format->Gmask == 0xFF00 && surface->format->Bmask == 0xFF;
}

void ForEachUncovered(const SDL_Rect& area, const SDL_Rect* covers, int32_t coverCount,
                      void (*visit)(const SDL_Rect& rect, void* user), void* user)
{
    // The covers within the area, and the rows where one begins or ends:
    // between two such rows every row has the same runs left uncovered.
    constexpr int32_t MaxCovers = 64;
    SDL_Rect inside[MaxCovers];
    int32_t count = 0;
    int32_t edges[2 * MaxCovers + 2];
    int32_t edgeCount = 0;
    edges[edgeCount++] = area.y;
    edges[edgeCount++] = area.y + area.h;
    for (int32_t i = 0; i < coverCount && count < MaxCovers; ++i) {
        SDL_Rect cut{0, 0, 0, 0};
        if (SDL_IntersectRect(&area, &covers[i], &cut) != SDL_TRUE) continue;
        inside[count++] = cut;
        edges[edgeCount++] = cut.y;
        edges[edgeCount++] = cut.y + cut.h;
    }
    if (count == 0) {
        if (area.w > 0 && area.h > 0) visit(area, user);
        return;
    }
    std::sort(inside, inside + count, [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
    std::sort(edges, edges + edgeCount);
    const int32_t right = area.x + area.w;
    for (int32_t e = 0; e + 1 < edgeCount; ++e) {
        const int32_t top = edges[e];
        const int32_t bottom = edges[e + 1];
        if (top == bottom) continue;
        int32_t x = area.x;
        for (int32_t i = 0; i < count; ++i) {
            const SDL_Rect& cover = inside[i];
            if (cover.y > top || cover.y + cover.h < bottom) continue;
            if (cover.x > x) visit(SDL_Rect{x, top, cover.x - x, bottom - top}, user);
            x = std::max(x, cover.x + cover.w);
        }
        if (x < right) visit(SDL_Rect{x, top, right - x, bottom - top}, user);
    }
}

void FillAround(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& rect, uint32_t argb,
                const SDL_Rect* cores, int32_t coreCount)
{
    const SDL_Rect bounds = TargetClip(target, clip);
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_IntersectRect(&bounds, &rect, &area) != SDL_TRUE) return;
    struct Fill {
        SDL_Surface* target;
        uint32_t pixel;
    } fill{target, SDL_MapRGBA(target->format, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                               static_cast<Uint8>(argb), static_cast<Uint8>(argb >> 24))};
    ForEachUncovered(area, cores, coreCount, [](const SDL_Rect& run, void* user) {
        const Fill& f = *static_cast<const Fill*>(user);
        uint32_t* first = Row(f.target, run.y) + run.x;
        for (int32_t k = 0; k < run.w; ++k) first[k] = f.pixel;
        const size_t bytes = static_cast<size_t>(run.w) * 4;
        for (int32_t y = run.y + 1; y < run.y + run.h; ++y) std::memcpy(Row(f.target, y) + run.x, first, bytes);
    }, &fill);
}

void BlendUncovered(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* from, const SDL_Rect& source,
                    const SDL_Rect& dest, const SDL_Rect* covers, int32_t coverCount)
{
    SDL_Rect area{0, 0, 0, 0};
    const SDL_Rect bounds = TargetClip(target, clip);
    if (SDL_IntersectRect(&bounds, &dest, &area) != SDL_TRUE) return;
    struct Copy {
        SDL_Surface* target;
        const SDL_Surface* from;
        const SDL_Rect& source;
        const SDL_Rect& dest;
    } copy{target, from, source, dest};
    ForEachUncovered(area, covers, coverCount, [](const SDL_Rect& part, void* user) {
        const Copy& c = *static_cast<const Copy*>(user);
        BlendOwn(c.target, part, c.from, c.source, c.dest);
    }, &copy);
}

void BlendOwn(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* from, const SDL_Rect& source,
              const SDL_Rect& dest)
{
    // The source is cut to its image first, moving the destination with
    // it; then the destination to the clip, moving the source.
    int32_t sx = source.x;
    int32_t sy = source.y;
    int32_t w = source.w;
    int32_t h = source.h;
    int32_t dx = dest.x;
    int32_t dy = dest.y;
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (from->w - sx < w) w = from->w - sx;
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (from->h - sy < h) h = from->h - sy;
    const SDL_Rect bounds = TargetClip(target, clip);
    if (bounds.x > dx) {
        w -= bounds.x - dx;
        sx += bounds.x - dx;
        dx = bounds.x;
    }
    if (dx + w > bounds.x + bounds.w) w = bounds.x + bounds.w - dx;
    if (bounds.y > dy) {
        h -= bounds.y - dy;
        sy += bounds.y - dy;
        dy = bounds.y;
    }
    if (dy + h > bounds.y + bounds.h) h = bounds.y + bounds.h - dy;
    if (w <= 0 || h <= 0) return;
    for (int32_t y = 0; y < h; ++y) BlendRow(Row(from, sy + y) + sx, Row(target, dy + y) + dx, w);
}
