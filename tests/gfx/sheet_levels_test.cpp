// The sheets held as the picture's scale changes: only the one in use
// (with the first sheet's half-turned copy), the first read again from its
// file with the same texels when the picture comes back to its own size;
// the larger sheets only down to the rows draws are meant to reach, and
// whole again for a draw below them, with the pixels it always had; the
// sheets held by the cells that hold texels, drawing what they drew.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx/gfx_sdl.h"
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

// The game's sheet and its larger copies in a folder of the test's own.
std::string SheetFolder(const char* name)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / (std::string("sheet-levels-") + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* file : {"tile.pdn", "tile@2x.pdn", "tile@3x.pdn", "tile@4x.pdn"}) {
        fs::copy_file(fs::path(TOLVANE_SOURCE_DIR "/resources") / file, folder / file);
    }
    return folder.string();
}

GfxCommand RegionAt(GfxTexture* texture, int32_t top, int32_t turned)
{
    GfxCommand command{};
    command.kind = GfxCommandKind::Region;
    command.texture = texture;
    command.turned = turned;
    command.source = GfxFrameRect{64, top, 64, 64};
    return command;
}

class SheetRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        system_ = GfxCreateSystem();
        ASSERT_NE(system_, nullptr) << GfxLastError();
        device_ = GfxCreateDevice(system_, nullptr);
        ASSERT_NE(device_, nullptr) << GfxLastError();
    }
    void TearDown() override
    {
        GfxRelease(device_);
        GfxRelease(system_);
    }
    GfxSystem* system_ = nullptr;
    GfxDevice* device_ = nullptr;
};

TEST_F(SheetRows, LargerSheetsHoldTheRowsExpectedAndADrawBelowThemReadsTheWholeSheet)
{
    const std::string folder = SheetFolder("rows");
    GfxTexture* whole = GfxLoadTexture(device_, (folder + "/tile.pdn").c_str(), 640, 480, 0xFF000000u);
    GfxTexture* sheet = GfxLoadTexture(device_, (folder + "/tile.pdn").c_str(), 640, 480, 0xFF000000u);
    ASSERT_NE(whole, nullptr) << GfxLastError();
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    GfxExpectRows(sheet, 384);

    struct Case {
        double scale;
        int32_t factor;
    } cases[] = {{2.0, 2}, {2.5, 3}, {4.0, 4}};
    SDL_Rect source{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        int32_t factor = 0;
        const std::vector<uint32_t> all = Texels(TextureLevelFor(*whole, c.scale, factor).pixels);
        ASSERT_EQ(factor, c.factor);
        const size_t width = static_cast<size_t>(640 * factor);

        // The lowest row of cells expected: the held rows only, with the
        // whole sheet's texels (its colour key's bleeding at their edge too).
        const GfxTextureLevel& top = LevelToDraw(*sheet, RegionAt(sheet, 320, 0), c.scale, factor, source);
        ASSERT_EQ(factor, c.factor);
        ASSERT_NE(top.image, nullptr);
        EXPECT_EQ(top.rows, 384 * factor);
        ASSERT_EQ(top.pixels->h, 384 * factor);
        const std::vector<uint32_t> held = Texels(top.pixels);
        EXPECT_TRUE(std::equal(held.begin(), held.end(), all.begin()));
        EXPECT_EQ(held.size(), width * 384 * factor);

        // A region reaching one row below them: the whole sheet, read again.
        const GfxTextureLevel& below = LevelToDraw(*sheet, RegionAt(sheet, 321, 0), c.scale, factor, source);
        ASSERT_EQ(factor, c.factor);
        ASSERT_NE(below.image, nullptr);
        EXPECT_EQ(below.rows, 480 * factor);
        EXPECT_TRUE(Texels(below.pixels) == all);

        // A turned region comes from the first sheet's turned copy, whole.
        const GfxTextureLevel& turned = LevelToDraw(*sheet, RegionAt(sheet, 400, 1), c.scale, factor, source);
        EXPECT_EQ(&turned, &sheet->turned);
        EXPECT_EQ(factor, 1);
        EXPECT_EQ(turned.rows, 480);
    }
    // The first sheet is held whole whatever is expected.
    int32_t factor = 0;
    EXPECT_EQ(LevelToDraw(*sheet, RegionAt(sheet, 0, 0), 1.0, factor, source).rows, 480);
    GfxRelease(sheet);
    GfxRelease(whole);
}

TEST_F(SheetRows, ADrawBelowTheRowsHeldWhenTheSheetIsGoneDrawsNothingAndTheNextComeFromTheFirstSheet)
{
    const std::string folder = SheetFolder("gone");
    GfxTexture* sheet = GfxLoadTexture(device_, (folder + "/tile.pdn").c_str(), 640, 480, 0xFF000000u);
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    GfxExpectRows(sheet, 384);
    int32_t factor = 0;
    SDL_Rect source{};
    ASSERT_NE(LevelToDraw(*sheet, RegionAt(sheet, 0, 0), 2.0, factor, source).image, nullptr);
    ASSERT_EQ(factor, 2);
    for (const char* file : {"tile@2x.pdn", "tile@3x.pdn", "tile@4x.pdn"}) {
        std::filesystem::remove(std::filesystem::path(folder) / file);
    }
    const std::string before = GfxLastError();

    const GfxTextureLevel& below = LevelToDraw(*sheet, RegionAt(sheet, 400, 0), 2.0, factor, source);
    EXPECT_EQ(below.image, nullptr);
    EXPECT_EQ(below.pixels, nullptr);
    EXPECT_EQ(GfxLastError(), before);

    const GfxTextureLevel& next = LevelToDraw(*sheet, RegionAt(sheet, 400, 0), 2.0, factor, source);
    EXPECT_EQ(factor, 1);
    ASSERT_NE(next.image, nullptr);
    EXPECT_EQ(next.rows, 480);
    GfxRelease(sheet);
}

TEST_F(SheetRows, ALargerSheetRefusedAfterTheFirstWasLetGoLeavesTheFirstReadAgainAsItWas)
{
    // A tile@2x.pdn of the first sheet's size, not twice it, and no other.
    const std::string folder = SheetFolder("refused");
    std::filesystem::remove(std::filesystem::path(folder) / "tile@3x.pdn");
    std::filesystem::remove(std::filesystem::path(folder) / "tile@4x.pdn");
    std::filesystem::copy_file(std::filesystem::path(folder) / "tile.pdn", std::filesystem::path(folder) / "tile@2x.pdn",
                               std::filesystem::copy_options::overwrite_existing);
    GfxTexture* sheet = GfxLoadTexture(device_, (folder + "/tile.pdn").c_str(), 640, 480, 0xFF000000u);
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    const std::vector<uint32_t> first = Texels(sheet->upright[1].pixels);
    const std::string before = GfxLastError();

    int32_t factor = 0;
    const GfxTextureLevel& level = TextureLevelFor(*sheet, 2.0, factor);
    EXPECT_EQ(factor, 1);
    ASSERT_NE(level.image, nullptr);
    EXPECT_TRUE(Texels(level.pixels) == first);
    EXPECT_EQ(GfxLastError(), before);
    // Not looked for again while it stays refused.
    EXPECT_TRUE(sheet->upright[2].tried);
    EXPECT_EQ(&TextureLevelFor(*sheet, 2.0, factor), &level);
    GfxRelease(sheet);
}

// One frame of regions of the sheet offscreen at a picture scale: each at
// its own size, then grown by a third (the scratch's way), then turned by
// half a turn, its pixels; the sheet held by its 64-texel cells when
// asked (lefts other than 128 reach across cells).
std::vector<uint32_t> DrawnFrame(int32_t scaleNum, int32_t scaleDen, bool expectRows,
                                 const std::vector<int32_t>& tops, bool expectCells = false,
                                 const std::vector<int32_t>& lefts = {128})
{
    GfxSetOffscreenScale(scaleNum, scaleDen);
    GfxSystem* system = GfxCreateSystem();
    GfxDevice* device = GfxCreateDevice(system, nullptr);
    GfxTexture* sheet = GfxLoadTexture(device, TOLVANE_SOURCE_DIR "/resources/tile.pdn", 640, 480, 0xFF000000u);
    GfxSprite* sprite = GfxCreateSprite(device);
    std::vector<uint32_t> pixels;
    if (sprite != nullptr) {
        if (expectRows) GfxExpectRows(sheet, 384);
        if (expectCells) {
            GfxExpectCells(sheet, 64);
            // As after the first present, when what is held is packed.
            device->presents = 1;
        }
        GfxClear(device, 0xFF5987B2u);
        GfxBeginScene(device);
        GfxBeginSprites(sprite);
        int32_t x = 0;
        for (const int32_t left : lefts) {
            for (const int32_t top : tops) {
                for (const float scale : {1.0f, 1.33f, -1.0f}) {
                    // A negative scale turns about the region's top left.
                    const float at = static_cast<float>(x) + (scale < 0.0f ? 64.0f : 0.0f);
                    GfxSetTransform(sprite, GfxMatrix{scale, scale, at, scale < 0.0f ? 164.0f : 100.0f});
                    GfxDrawRegion(sprite, sheet, GfxRect{left, top, left + 64, top + 64}, 0xFFFFFFFFu);
                    x += 90;
                }
            }
        }
        GfxEndSprites(sprite);
        GfxEndScene(device);
        GfxPresent(device);
        SDL_Renderer* renderer = GfxSdlRenderer(device);
        int width = 0;
        int height = 0;
        if (SDL_GetRendererOutputSize(renderer, &width, &height) == 0) {
            pixels.assign(static_cast<size_t>(width) * height, 0);
            if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
                pixels.clear();
            }
        }
    }
    GfxRelease(sprite);
    GfxRelease(sheet);
    GfxRelease(device);
    GfxRelease(system);
    GfxSetOffscreenScale(1);
    return pixels;
}

TEST(SheetRowsDrawn, RegionsAboveBelowAndAcrossTheRowsHeldDrawAsFromTheWholeSheet)
{
    // The hover band's last row; across the rows' end; the band below.
    const std::vector<int32_t> tops = {320, 352, 400};
    struct Case {
        int32_t num, den;
    } cases[] = {{2, 1}, {5, 2}, {9, 4}, {3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.num) + "/" + std::to_string(c.den));
        const std::vector<uint32_t> whole = DrawnFrame(c.num, c.den, false, tops);
        ASSERT_FALSE(whole.empty()) << GfxLastError();
        EXPECT_TRUE(DrawnFrame(c.num, c.den, true, tops) == whole);
        // Only the expected rows drawn from: the same as well.
        EXPECT_TRUE(DrawnFrame(c.num, c.den, true, {0, 320}) == DrawnFrame(c.num, c.den, false, {0, 320}));
    }
}

TEST(SheetCells, RegionsInOneCellAcrossCellsAndInAnEmptyOneDrawAsFromTheSheetLaidOut)
{
    struct Case {
        const char* what;
        std::vector<int32_t> tops;
        std::vector<int32_t> lefts;
    } cases[] = {
        // Packed throughout: every region in one cell that holds texels.
        {"cells that hold texels", {0, 64, 128, 320}, {0, 128, 576}},
        // The second row's right half is empty, the rows below 384 the key:
        // a draw from them has the sheet read as laid out again.
        {"an empty cell", {64}, {448}},
        {"below the bands", {400}, {128}},
        {"across two cells", {32}, {128}},
        {"across two columns", {0}, {100}},
    };
    const struct Scale {
        int32_t num, den;
    } scales[] = {{1, 1}, {2, 1}, {5, 2}, {3, 2}};
    for (const Scale& scale : scales) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(scale.num) + "/" + std::to_string(scale.den));
            const std::vector<uint32_t> laidOut = DrawnFrame(scale.num, scale.den, true, c.tops, false, c.lefts);
            ASSERT_FALSE(laidOut.empty()) << GfxLastError();
            EXPECT_TRUE(DrawnFrame(scale.num, scale.den, true, c.tops, true, c.lefts) == laidOut);
        }
    }
}

TEST(SheetCells, OnlyTheCellsThatHoldTexelsAreHeld)
{
    GfxSystem* system = GfxCreateSystem();
    GfxDevice* device = GfxCreateDevice(system, nullptr);
    ASSERT_NE(device, nullptr) << GfxLastError();
    GfxTexture* sheet = GfxLoadTexture(device, TOLVANE_SOURCE_DIR "/resources/tile.pdn", 640, 480, 0xFF000000u);
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    GfxExpectRows(sheet, 384);
    GfxExpectCells(sheet, 64);
    // Held as laid out until the first frame is presented, then at the
    // next draw three bands of ten cells and five: 45 cells of 64 by 64,
    // upright and turned, in place of 640 by 480 each.
    EXPECT_EQ(sheet->upright[1].pixels->w * sheet->upright[1].pixels->h, 640 * 480);
    device->presents = 1;
    int32_t factor = 0;
    SDL_Rect source{};
    LevelToDraw(*sheet, RegionAt(sheet, 0, 0), 1.0, factor, source);
    for (const GfxTextureLevel* level : {&sheet->upright[1], &sheet->turned}) {
        ASSERT_NE(level->pixels, nullptr);
        EXPECT_EQ(level->pixels->w * level->pixels->h, 45 * 64 * 64);
        EXPECT_EQ(level->rows, 480);
    }
    const GfxTextureLevel& larger = TextureLevelFor(*sheet, 2.5, factor);
    ASSERT_EQ(factor, 3);
    ASSERT_NE(larger.pixels, nullptr);
    EXPECT_EQ(larger.pixels->w * larger.pixels->h, 45 * 192 * 192);
    EXPECT_EQ(larger.rows, 384 * 3);
    GfxRelease(sheet);
    GfxRelease(device);
    GfxRelease(system);
}

}  // namespace
