// The sheets held as the picture's scale changes: only the one in use
// (with the first sheet's half-turned copy), the first read again from its
// file with the same texels when the picture comes back to its own size.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_internal.h"

namespace {

std::vector<uint32_t> Texels(const SDL_Surface* surface)
{
    std::vector<uint32_t> texels;
    for (int32_t y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                                            static_cast<ptrdiff_t>(y) * surface->pitch);
        texels.insert(texels.end(), row, row + surface->w);
    }
    return texels;
}

TEST(SheetLevels, OnlyTheSheetInUseIsHeldAndTheFirstComesBackAsItWas)
{
    GfxSystem* system = GfxCreateSystem();
    ASSERT_NE(system, nullptr) << GfxLastError();
    GfxDevice* device = GfxCreateDevice(system, nullptr);
    ASSERT_NE(device, nullptr) << GfxLastError();
    GfxTexture* sheet = GfxLoadTexture(device, TOLVANE_SOURCE_DIR "/resources/tile.pdn", 640, 480, 0xFF000000u);
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    const std::vector<uint32_t> first = Texels(sheet->upright[1].pixels);

    int32_t factor = 0;
    for (const double scale : {2.0, 2.5, 2.0}) {
        const GfxTextureLevel& level = TextureLevelFor(*sheet, scale, factor);
        EXPECT_EQ(factor, scale > 2.0 ? 3 : 2);
        EXPECT_NE(level.image, nullptr);
        for (int32_t f = 1; f <= GfxMaxSheetFactor; ++f) {
            EXPECT_EQ(sheet->upright[f].image != nullptr, f == factor) << "scale " << scale << ", sheet " << f;
        }
        EXPECT_NE(sheet->turned.image, nullptr);
    }
    const GfxTextureLevel& back = TextureLevelFor(*sheet, 1.0, factor);
    EXPECT_EQ(factor, 1);
    ASSERT_NE(back.image, nullptr);
    EXPECT_EQ(sheet->upright[2].image, nullptr);
    EXPECT_TRUE(Texels(back.pixels) == first);

    GfxRelease(sheet);
    GfxRelease(device);
    GfxRelease(system);
}

}  // namespace
