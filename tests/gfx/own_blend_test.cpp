// The software renderer's own fills and blended copies against SDL's: the
// same pixels, byte for byte, over targets with and without alpha, for
// texels of every kind of alpha and copies cut by the clip and by the
// source image's edges.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_internal.h"

namespace {

constexpr int32_t Side = 37;  // not a multiple of four: every row has a tail

// Texels of all kinds side by side: opaque and empty runs of four and
// more, lone partial ones and every alpha value somewhere.
SDL_Surface* MixedSource()
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Side, Side, 32, SDL_PIXELFORMAT_ARGB8888);
    uint32_t seed = 12345;
    for (int32_t y = 0; y < Side; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) + y * surface->pitch);
        for (int32_t x = 0; x < Side; ++x) {
            seed = seed * 1103515245u + 12345u;
            const uint32_t colour = seed & 0xFFFFFFu;
            const int32_t band = (x / 5 + y) % 4;
            const uint32_t alpha = band == 0 ? 255u : band == 1 ? 0u : (x * 7 + y * 13) % 256;
            row[x] = (alpha << 24) | colour;
        }
    }
    return surface;
}

void Scribble(SDL_Surface* target)
{
    uint32_t seed = 777;
    for (int32_t y = 0; y < target->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(target->pixels) + y * target->pitch);
        for (int32_t x = 0; x < target->w; ++x) {
            seed = seed * 22695477u + 1u;
            row[x] = seed;
        }
    }
}

std::vector<uint32_t> Pixels(const SDL_Surface* surface)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(surface->w) * surface->h);
    for (int32_t y = 0; y < surface->h; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * surface->w],
                    static_cast<const unsigned char*>(surface->pixels) + y * surface->pitch,
                    static_cast<size_t>(surface->w) * 4);
    }
    return pixels;
}

struct CopyCase {
    const char* name;
    SDL_Rect source;
    SDL_Rect dest;  // its size is the source's
    SDL_Rect clip;
};

const CopyCase CopyCases[] = {
    {"whole image, no clip", {0, 0, Side, Side}, {5, 6, Side, Side}, {0, 0, 64, 64}},
    {"part of it cut by the clip on every side", {2, 3, 30, 31}, {4, 4, 30, 31}, {9, 7, 17, 19}},
    {"hanging over the target's edges", {0, 0, Side, Side}, {-9, 40, Side, Side}, {0, 0, 64, 64}},
    {"source beyond the image's left and top", {-6, -4, 20, 20}, {10, 10, 20, 20}, {0, 0, 64, 64}},
    {"source beyond the image's right and bottom", {25, 30, 20, 20}, {1, 2, 20, 20}, {0, 0, 64, 64}},
    {"clip beside the copy", {0, 0, 10, 10}, {0, 0, 10, 10}, {20, 20, 5, 5}},
};

class OwnBlend : public ::testing::TestWithParam<Uint32> {};

TEST_P(OwnBlend, CopiesAsSdlBlitsThem)
{
    SDL_Surface* source = MixedSource();
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_BLEND);
    for (const CopyCase& c : CopyCases) {
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, GetParam());
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, GetParam());
        ASSERT_TRUE(OwnPixelsFit(ours) && OwnPixelsFit(source));
        Scribble(ours);
        Scribble(theirs);
        BlendOwn(ours, c.clip, source, c.source, c.dest);
        SDL_SetClipRect(theirs, &c.clip);
        SDL_Rect source_rect = c.source;
        SDL_Rect dest = c.dest;
        SDL_BlitSurface(source, &source_rect, theirs, &dest);
        EXPECT_EQ(Pixels(ours), Pixels(theirs)) << c.name;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
    SDL_FreeSurface(source);
}

TEST_P(OwnBlend, FillsAsSdlFillsAndStaysInTheClip)
{
    const SDL_Rect fills[][2] = {
        {{3, 4, 20, 9}, {0, 0, 64, 64}},     // inside
        {{-5, 50, 90, 30}, {0, 0, 64, 64}},  // over the edges
        {{0, 0, 64, 64}, {10, 11, 12, 13}},  // cut by the clip
        {{0, 0, 5, 5}, {30, 30, 4, 4}},      // beside the clip
    };
    for (const auto& fill : fills) {
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, GetParam());
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, GetParam());
        Scribble(ours);
        Scribble(theirs);
        const uint32_t argb = 0xC05987B2u;
        FillAround(ours, fill[1], fill[0], argb, nullptr, 0);
        SDL_SetClipRect(theirs, &fill[1]);
        SDL_FillRect(theirs, &fill[0], SDL_MapRGBA(theirs->format, 0x59, 0x87, 0xB2, 0xC0));
        EXPECT_EQ(Pixels(ours), Pixels(theirs)) << fill[0].x << "," << fill[0].y;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, OwnBlend,
                         ::testing::Values(SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888),
                         [](const ::testing::TestParamInfo<Uint32>& param) {
                             return param.param == SDL_PIXELFORMAT_ARGB8888 ? std::string("WithAlpha")
                                                                           : std::string("WithoutAlpha");
                         });

}  // namespace

namespace {

// The game's sheet on an offscreen device, let go at the end of the test.
struct OffscreenSheet {
    GfxSystem* system = nullptr;
    GfxDevice* device = nullptr;
    GfxTexture* texture = nullptr;
    bool Open()
    {
        system = GfxCreateSystem();
        device = system != nullptr ? GfxCreateDevice(system, nullptr) : nullptr;
        texture = device != nullptr ? GfxLoadTexture(device, TOLVANE_SOURCE_DIR "/resources/tile.pdn", 640, 480,
                                                     0xFF000000u)
                                    : nullptr;
        return texture != nullptr;
    }
    ~OffscreenSheet()
    {
        GfxRelease(texture);
        GfxRelease(device);
        GfxRelease(system);
    }
};

struct AroundCase {
    const char* name;
    std::vector<SDL_Rect> covers;
};

TEST(FillAround, FillsAllButTheCoversWithinTheClip)
{
    const SDL_Rect area{4, 5, 50, 40};
    const SDL_Rect clip{0, 8, 60, 30};
    const AroundCase cases[] = {
        {"no cover", {}},
        {"one inside", {{10, 12, 8, 9}}},
        {"two overlapping", {{10, 12, 20, 9}, {20, 15, 20, 20}}},
        {"side by side, touching", {{10, 10, 10, 10}, {20, 10, 10, 10}}},
        {"hanging out of the area and the clip", {{-5, 0, 20, 20}, {40, 30, 40, 40}}},
        {"beside the area", {{55, 0, 5, 5}}},
    };
    for (const AroundCase& c : cases) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        Scribble(target);
        const std::vector<uint32_t> before = Pixels(target);
        FillAround(target, clip, area, 0xFF112233u, c.covers.data(), static_cast<int32_t>(c.covers.size()));
        const std::vector<uint32_t> after = Pixels(target);
        int32_t wrong = 0;
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                const SDL_Point p{x, y};
                bool covered = false;
                for (const SDL_Rect& cover : c.covers) covered = covered || SDL_PointInRect(&p, &cover);
                const bool filled = SDL_PointInRect(&p, &area) && SDL_PointInRect(&p, &clip) && !covered;
                const size_t i = static_cast<size_t>(y) * 64 + x;
                if (after[i] != (filled ? 0xFF112233u : before[i])) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.name;
        SDL_FreeSurface(target);
    }
}

// A fill is left out under a draw's core on the word that every texel
// there is opaque: for every cell of the sheet at the scales drawn from it,
// the core holds only opaque texels, and a tile's covers most of it (all
// but its rim).
TEST(OpaqueCore, HoldsOnlyOpaqueTexelsAndMostOfATile)
{
    OffscreenSheet sheet;
    ASSERT_TRUE(sheet.Open()) << GfxLastError();
    GfxDevice* device = sheet.device;
    for (const double scale : {1.0, 2.0, 3.0}) {
        int32_t factor = 0;
        const GfxTextureLevel& level = TextureLevelFor(*sheet.texture, scale, factor);
        ASSERT_NE(level.pixels, nullptr);
        const int32_t side = 64 * factor;
        for (int32_t row = 0; row < 6; ++row) {
            for (int32_t column = 0; column < 10; ++column) {
                const SDL_Rect cell{column * side, row * side, side, side};
                const SDL_Rect core = OpaqueCore(device, level.pixels, cell);
                const bool tile = row % 2 == 0 || column < 5;
                if (!tile) {
                    EXPECT_EQ(core.w * core.h, 0) << "empty cell " << row << "," << column;
                    continue;
                }
                EXPECT_GE(core.w * core.h * 10, side * side * 6) << "tile " << row << "," << column << " x" << factor;
                int32_t clear = 0;
                for (int32_t y = core.y; y < core.y + core.h; ++y) {
                    const auto* texels = reinterpret_cast<const uint32_t*>(
                        static_cast<const unsigned char*>(level.pixels->pixels) + (cell.y + y) * level.pixels->pitch);
                    for (int32_t x = core.x; x < core.x + core.w; ++x) clear += (texels[cell.x + x] >> 24) != 0xFF;
                }
                EXPECT_EQ(clear, 0) << "tile " << row << "," << column << " x" << factor;
            }
        }
    }
}

}  // namespace

namespace {

// The stretch against SDL's own, as SDL runs it on x86-64, over the sizes
// the game's animations give a 64-texel cell at every sheet and picture
// scale and over odd ones: shrunk, grown, by one axis only, from the edge
// of the image.
TEST(StretchLinear, GivesSdlsPixels)
{
#if !defined(__x86_64__) && !defined(_M_X64)
    GTEST_SKIP() << "SDL's own stretch rounds otherwise on this processor";
#endif
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 200, 150, 32, SDL_PIXELFORMAT_ARGB8888);
    Scribble(from);
    struct Size {
        SDL_Rect source;
        int32_t width, height;
    };
    std::vector<Size> sizes = {
        {{0, 0, 2, 2}, 1, 1},     {{0, 0, 2, 2}, 9, 5},      {{3, 4, 37, 41}, 36, 40},
        {{0, 0, 200, 150}, 201, 149}, {{150, 100, 50, 50}, 13, 130}, {{10, 20, 64, 64}, 512, 7},
    };
    for (const int32_t side : {64, 128, 192}) {
        for (int32_t mark = 1; mark <= 10; ++mark) {
            const int32_t vanish = side * (10 + mark) / 10;
            const int32_t grow = side * (mark + 1) / 10;
            sizes.push_back({{side / 4, 0, side / 2 + 20, side / 2 + 20}, vanish / 2, vanish / 2});
            sizes.push_back({{0, side / 8, side / 2, side / 2}, grow / 2 + 1, grow / 2 + 1});
        }
    }
    int32_t wrong = 0;
    for (const Size& size : sizes) {
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* theirs =
            SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_TRUE(StretchLinear(from, size.source, ours));
        SDL_Rect source = size.source;
        ASSERT_EQ(SDL_SoftStretchLinear(from, &source, theirs, nullptr), 0) << SDL_GetError();
        if (Pixels(ours) != Pixels(theirs)) {
            ++wrong;
            ADD_FAILURE() << size.source.w << "x" << size.source.h << " to " << size.width << "x" << size.height;
        }
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(from);
}

}  // namespace

namespace {

// A copy left out under later covers draws what the whole copy draws
// everywhere else, and nothing under them.
TEST(BlendUncovered, IsTheWholeCopyButUnderTheCovers)
{
    SDL_Surface* source = MixedSource();
    const std::vector<SDL_Rect> covers = {{10, 10, 8, 30}, {14, 20, 30, 6}, {-4, 0, 10, 10}};
    SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    Scribble(ours);
    Scribble(whole);
    const std::vector<uint32_t> before = Pixels(ours);
    const SDL_Rect clip{2, 3, 50, 50};
    BlendUncovered(ours, clip, source, SDL_Rect{0, 0, Side, Side}, SDL_Rect{4, 5, Side, Side}, covers.data(),
                   static_cast<int32_t>(covers.size()));
    BlendOwn(whole, clip, source, SDL_Rect{0, 0, Side, Side}, SDL_Rect{4, 5, Side, Side});
    const std::vector<uint32_t> got = Pixels(ours);
    const std::vector<uint32_t> want = Pixels(whole);
    int32_t wrong = 0;
    for (int32_t y = 0; y < 64; ++y) {
        for (int32_t x = 0; x < 64; ++x) {
            const SDL_Point p{x, y};
            bool covered = false;
            for (const SDL_Rect& cover : covers) covered = covered || SDL_PointInRect(&p, &cover);
            const size_t i = static_cast<size_t>(y) * 64 + x;
            if (got[i] != (covered ? before[i] : want[i])) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(ours);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(source);
}

// The covers of stretched tiles stand on every pixel there being opaque:
// a tile of the sheet stretched to every size the animations give it at
// every scale is opaque throughout its stretched core.
TEST(StretchedCore, IsOpaqueInEveryStretchOfATile)
{
    OffscreenSheet sheet;
    ASSERT_TRUE(sheet.Open()) << GfxLastError();
    GfxDevice* device = sheet.device;
    int32_t checked = 0;
    for (const double scale : {1.0, 2.0, 3.0}) {
        int32_t factor = 0;
        const GfxTextureLevel& level = TextureLevelFor(*sheet.texture, scale, factor);
        ASSERT_NE(level.pixels, nullptr);
        const int32_t side = 64 * factor;
        for (const SDL_Rect cell : {SDL_Rect{0, 0, side, side}, SDL_Rect{4 * side, side, side, side}}) {
            const SDL_Rect core = OpaqueCore(device, level.pixels, cell);
            ASSERT_GT(core.w * core.h, 0);
            for (int32_t size = side / 10; size <= 2 * side + side / 2; size += 1 + size / 16) {
                SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
                ASSERT_TRUE(StretchLinear(level.pixels, cell, to));
                const SDL_Rect inside = StretchedCore(core, side, side, size, size);
                int32_t clear = 0;
                for (int32_t y = inside.y; y < inside.y + inside.h; ++y) {
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<unsigned char*>(to->pixels) +
                                                                        y * to->pitch);
                    for (int32_t x = inside.x; x < inside.x + inside.w; ++x) clear += (row[x] >> 24) != 0xFF;
                }
                EXPECT_EQ(clear, 0) << "x" << factor << " to " << size;
                checked += inside.w * inside.h > 0;
                SDL_FreeSurface(to);
            }
        }
    }
    EXPECT_GT(checked, 100);  // the cores are not empty for nearly all sizes
}

}  // namespace
