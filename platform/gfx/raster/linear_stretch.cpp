// The linear stretch of a region of 32-bit texels, with the results of SDL
// 2's own (SDL_SoftStretchLinear, as it runs on x86-64), pixel for pixel,
// in less of its time: SDL blends two source rows for both texels under
// every destination pixel, which for a region drawn larger than it is
// means the same texels again and again; here each source row is stretched
// across once, and each destination row blends the two it lies between.
#include <SDL.h>

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/raster/raster.h"

namespace {

// Fractions in 128ths, as SDL keeps them; positions in 16.16 fixed point.
constexpr int32_t Precision = 7;
constexpr int32_t FracOne = 1 << Precision;

// Where destination pixels of one axis sample the source: the first source
// texel of the pair and the weight of the second, in 128ths.
struct Sampling {
    int32_t start;  // fixed-point position of the first pixel
    int32_t step;
    int32_t leftPad;   // pixels before the first texel's centre: texel 0 alone
    int32_t rightPad;  // pixels past the last pair: the last texel alone
};

Sampling SamplingOf(int32_t sourceCount, int32_t destCount)
{
    Sampling s{};
    s.step = static_cast<int32_t>((static_cast<uint32_t>(sourceCount) << 16) / static_cast<uint32_t>(destCount));
    // The first pixel's centre, half a step in, rounded as SDL rounds it,
    // less half a texel.
    const int64_t half = static_cast<int64_t>(s.step) * 0x8000;
    s.start = static_cast<int32_t>((half + 0x8000) >> 16) - 0x8000;
    int32_t at = s.start;
    for (int32_t i = 0; i < destCount; ++i) {
        if (at < 0) {
            ++s.leftPad;
        } else if (static_cast<int32_t>(static_cast<uint32_t>(at) >> 16) > sourceCount - 2) {
            ++s.rightPad;
        }
        at += s.step;
    }
    return s;
}

int32_t Frac(int32_t at)
{
    return static_cast<int32_t>(static_cast<uint32_t>(at >> (16 - Precision)) & (FracOne - 1));
}

// The columns: for each destination pixel the first texel of its pair
// and the second's weight.
constexpr int32_t MaxSide = 1024;
int32_t g_columnTexel[MaxSide];
int32_t g_columnWeight[MaxSide];
#if defined(__SSE2__)
// The weights of each column's pair side by side for each channel:
// 128 - w for the first texel, w for the second.
__m128i g_columnWeights[MaxSide];
#endif

// Source rows stretched across, unrounded, four 16-bit channels a pixel:
// the first texel of each pixel's pair times (128 - w) plus the second
// times w. Two of them, for the two rows a destination row blends; which
// source row each holds, or -1.
alignas(16) int16_t g_across[2][MaxSide * 4 + 8];
int32_t g_acrossRow[2];

void FillColumns(int32_t sourceWidth, int32_t width)
{
    const Sampling s = SamplingOf(sourceWidth, width);
    int32_t at = s.start + s.leftPad * s.step;
    for (int32_t j = 0; j < width; ++j) {
        if (j < s.leftPad) {
            g_columnTexel[j] = 0;
            g_columnWeight[j] = 0;
        } else if (j >= width - s.rightPad) {
            g_columnTexel[j] = sourceWidth - 2;
            g_columnWeight[j] = FracOne;
        } else {
            g_columnTexel[j] = static_cast<int32_t>(static_cast<uint32_t>(at) >> 16);
            g_columnWeight[j] = Frac(at);
            at += s.step;
        }
#if defined(__SSE2__)
        const int16_t w = static_cast<int16_t>(g_columnWeight[j]);
        const int16_t keep = static_cast<int16_t>(FracOne - g_columnWeight[j]);
        g_columnWeights[j] = _mm_set_epi16(w, keep, w, keep, w, keep, w, keep);
#endif
    }
}

void StretchAcross(const uint32_t* texels, int16_t* to, int32_t width)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The pair's texels channel by channel side by side, each times its
    // weight, summed; two pixels at a time.
    const auto sums = [&](int32_t j) {
        const __m128i pair = _mm_unpacklo_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + g_columnTexel[j])), zero);
        const __m128i sides = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
        return _mm_madd_epi16(sides, g_columnWeights[j]);
    };
    int32_t j = 0;
    for (; j + 2 <= width; j += 2) {
        _mm_store_si128(reinterpret_cast<__m128i*>(to + j * 4), _mm_packs_epi32(sums(j), sums(j + 1)));
    }
    if (j < width) _mm_storel_epi64(reinterpret_cast<__m128i*>(to + j * 4), _mm_packs_epi32(sums(j), sums(j)));
#else
    for (int32_t j = 0; j < width; ++j) {
        const uint32_t first = texels[g_columnTexel[j]];
        const uint32_t second = texels[g_columnTexel[j] + 1];
        const int32_t w = g_columnWeight[j];
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t a = static_cast<int32_t>((first >> (8 * c)) & 0xFF);
            const int32_t b = static_cast<int32_t>((second >> (8 * c)) & 0xFF);
            to[j * 4 + c] = static_cast<int16_t>(a * (FracOne - w) + b * w);
        }
    }
#endif
}

// Blends two rows stretched across into destination pixels: the first
// times (128 - w) plus the second times w, in 128ths of 128ths.
void BlendDown(const int16_t* first, const int16_t* second, int32_t weight, uint32_t* to, int32_t width)
{
    const int32_t keep = FracOne - weight;
#if defined(__SSE2__)
    const __m128i weights = _mm_set_epi16(static_cast<int16_t>(weight), static_cast<int16_t>(keep),
                                          static_cast<int16_t>(weight), static_cast<int16_t>(keep),
                                          static_cast<int16_t>(weight), static_cast<int16_t>(keep),
                                          static_cast<int16_t>(weight), static_cast<int16_t>(keep));
    int32_t j = 0;
    for (; j + 2 <= width; j += 2) {
        const __m128i a = _mm_load_si128(reinterpret_cast<const __m128i*>(first + j * 4));
        const __m128i b = _mm_load_si128(reinterpret_cast<const __m128i*>(second + j * 4));
        const __m128i low = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights), 2 * Precision);
        const __m128i high = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights), 2 * Precision);
        const __m128i packed = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + j), _mm_packus_epi16(packed, packed));
    }
    for (; j < width; ++j) {
#else
    for (int32_t j = 0; j < width; ++j) {
#endif
        uint32_t pixel = 0;
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t value = (first[j * 4 + c] * keep + second[j * 4 + c] * weight) >> (2 * Precision);
            pixel |= static_cast<uint32_t>(value > 255 ? 255 : value) << (8 * c);
        }
        to[j] = pixel;
    }
}

const uint32_t* TexelRow(const SDL_Surface* from, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(from->pixels) +
                                             static_cast<ptrdiff_t>(y) * from->pitch) +
           x;
}

// The buffer holding source row `row` stretched across, made now unless
// it is there; never the one holding `keep`.
const int16_t* Across(const SDL_Surface* from, const SDL_Rect& source, int32_t width, int32_t row, int32_t keep)
{
    for (int32_t k = 0; k < 2; ++k) {
        if (g_acrossRow[k] == row) return g_across[k];
    }
    const int32_t k = g_acrossRow[0] == keep ? 1 : 0;
    StretchAcross(TexelRow(from, source.x, source.y + row), g_across[k], width);
    g_acrossRow[k] = row;
    return g_across[k];
}

}  // namespace

bool StretchLinear(const SDL_Surface* from, const SDL_Rect& source, SDL_Surface* to)
{
    const int32_t width = to->w;
    const int32_t height = to->h;
    if (from->format->BytesPerPixel != 4 || to->format->format != from->format->format || source.w < 2 ||
        source.h < 2 || width > MaxSide || width < 1 || height < 1 || source.x < 0 || source.y < 0 ||
        source.x + source.w > from->w || source.y + source.h > from->h) {
        return SDL_SoftStretchLinear(const_cast<SDL_Surface*>(from), const_cast<SDL_Rect*>(&source), to, nullptr) == 0;
    }
    // The products of the four texels and their weights are summed whole
    // before the one rounding, so rows stretched across first and blended
    // down after give what blending down first gives: each source row is
    // stretched once, however many destination rows blend it.
    FillColumns(source.w, width);
    g_acrossRow[0] = -1;
    g_acrossRow[1] = -1;
    const Sampling rows = SamplingOf(source.h, height);
    int32_t at = rows.start;
    for (int32_t i = 0; i < height; ++i) {
        // Rows before the first texel row's centre take it alone, those past
        // the last pair the last row alone; SDL steps on through them.
        const bool padded = i < rows.leftPad || i > height - 1 - rows.rightPad;
        int32_t texelRow = static_cast<int32_t>(static_cast<uint32_t>(at) >> 16);
        int32_t weight = Frac(at);
        int32_t next = 1;
        if (padded) {
            texelRow = i < rows.leftPad ? 0 : source.h - 1;
            weight = 0;
            next = 0;
        }
        at += rows.step;
        const int16_t* first = Across(from, source, width, texelRow, texelRow + next);
        const int16_t* second = Across(from, source, width, texelRow + next, texelRow);
        BlendDown(first, second, weight,
                  reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(to->pixels) +
                                              static_cast<ptrdiff_t>(i) * to->pitch),
                  width);
    }
    return true;
}

namespace {

// The destination pixels of one axis whose samples all lie in texels
// [first, last) of the source: only texels with a weight count, so a pixel
// on a texel's centre needs that texel alone.
void InsideRange(int32_t sourceCount, int32_t destCount, int32_t first, int32_t last, int32_t& from, int32_t& to)
{
    const Sampling s = SamplingOf(sourceCount, destCount);
    from = destCount;
    to = destCount;
    int32_t at = s.start + s.leftPad * s.step;
    for (int32_t j = 0; j < destCount; ++j) {
        int32_t low = 0;
        int32_t high = 0;
        if (j < s.leftPad) {
            low = high = 0;
        } else if (j >= destCount - s.rightPad) {
            low = high = sourceCount - 1;
        } else {
            low = static_cast<int32_t>(static_cast<uint32_t>(at) >> 16);
            high = Frac(at) > 0 ? low + 1 : low;
            at += s.step;
        }
        const bool inside = low >= first && high < last;
        if (inside && from == destCount) from = j;
        if (!inside && from != destCount && to == destCount) to = j;
    }
}

}  // namespace

SDL_Rect StretchedCore(const SDL_Rect& core, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                       int32_t height)
{
    if (core.w <= 0 || core.h <= 0 || sourceWidth < 2 || sourceHeight < 2) return SDL_Rect{0, 0, 0, 0};
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    InsideRange(sourceWidth, width, core.x, core.x + core.w, left, right);
    InsideRange(sourceHeight, height, core.y, core.y + core.h, top, bottom);
    if (right <= left || bottom <= top) return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left, bottom - top};
}
