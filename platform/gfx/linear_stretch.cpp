// The linear stretch of a region of 32-bit texels, with the results of SDL
// 2's own (SDL_SoftStretchLinear, as it runs on x86-64), pixel for pixel,
// in about half its time: SDL blends two source rows for both texels under
// every destination pixel, which for a region drawn larger than it is
// means the same pair of texels again and again; here each destination
// row blends its two source rows once, texel by texel, and the pixels of
// the row then blend those neighbour by neighbour.
#include <SDL.h>

#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/gfx/gfx_internal.h"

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
// One destination row's source rows blended, four 16-bit channels a texel,
// unrounded: the first row times (128 - f) plus the second times f.
alignas(16) int16_t g_blended[MaxSide * 4 + 8];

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

void BlendRows(const uint32_t* first, const uint32_t* second, int32_t weight, int32_t count)
{
    const int32_t keep = FracOne - weight;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keepFirst = _mm_set1_epi16(static_cast<int16_t>(keep));
    const __m128i takeSecond = _mm_set1_epi16(static_cast<int16_t>(weight));
    int32_t x = 0;
    for (; x + 2 <= count; x += 2) {
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first + x)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(second + x)), zero);
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, keepFirst), _mm_mullo_epi16(b, takeSecond));
        _mm_store_si128(reinterpret_cast<__m128i*>(g_blended + x * 4), sum);
    }
    for (; x < count; ++x) {
#else
    for (int32_t x = 0; x < count; ++x) {
#endif
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t a = static_cast<int32_t>((first[x] >> (8 * c)) & 0xFF);
            const int32_t b = static_cast<int32_t>((second[x] >> (8 * c)) & 0xFF);
            g_blended[x * 4 + c] = static_cast<int16_t>(a * keep + b * weight);
        }
    }
}

void BlendColumns(uint32_t* to, int32_t width)
{
#if defined(__SSE2__)
    // The pair's two blended texels, channel by channel side by side, each
    // times its weight; two pixels at a time.
    const auto sums = [](int32_t j) {
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g_blended + g_columnTexel[j] * 4));
        const __m128i sides = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
        return _mm_srli_epi32(_mm_madd_epi16(sides, g_columnWeights[j]), 2 * Precision);
    };
    int32_t j = 0;
    for (; j + 2 <= width; j += 2) {
        const __m128i packed = _mm_packs_epi32(sums(j), sums(j + 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + j), _mm_packus_epi16(packed, packed));
    }
    if (j < width) {
        const __m128i packed = _mm_packs_epi32(sums(j), sums(j));
        to[j] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(packed, packed)));
    }
#else
    for (int32_t j = 0; j < width; ++j) {
        const int32_t w = g_columnWeight[j];
        const int16_t* pair = g_blended + g_columnTexel[j] * 4;
        uint32_t pixel = 0;
        for (int32_t c = 0; c < 4; ++c) {
            const int32_t value = (pair[c] * (FracOne - w) + pair[4 + c] * w) >> (2 * Precision);
            pixel |= static_cast<uint32_t>(value > 255 ? 255 : value) << (8 * c);
        }
        to[j] = pixel;
    }
#endif
}

const uint32_t* TexelRow(const SDL_Surface* from, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(from->pixels) +
                                             static_cast<ptrdiff_t>(y) * from->pitch) +
           x;
}

}  // namespace

bool StretchLinear(const SDL_Surface* from, const SDL_Rect& source, SDL_Surface* to)
{
    const int32_t width = to->w;
    const int32_t height = to->h;
    if (from->format->BytesPerPixel != 4 || to->format->format != from->format->format || source.w < 2 ||
        source.h < 2 || source.w > MaxSide || width > MaxSide || width < 1 || height < 1 || source.x < 0 ||
        source.y < 0 || source.x + source.w > from->w || source.y + source.h > from->h) {
        return SDL_SoftStretchLinear(const_cast<SDL_Surface*>(from), const_cast<SDL_Rect*>(&source), to, nullptr) == 0;
    }
    FillColumns(source.w, width);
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
        const uint32_t* first = TexelRow(from, source.x, source.y + texelRow);
        const uint32_t* second = TexelRow(from, source.x, source.y + texelRow + next);
        BlendRows(first, second, weight, source.w);
        BlendColumns(reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(to->pixels) +
                                                 static_cast<ptrdiff_t>(i) * to->pitch),
                     width);
    }
    return true;
}
