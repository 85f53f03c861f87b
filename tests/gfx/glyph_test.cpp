// The HUD text drawn through the SDL back end's glyph atlas against SDL_ttf
// drawing the same string whole (TTF_RenderUTF8_Blended) in the same face,
// size and style: both HUD lines and a line of every printable ASCII
// character, in the HUD font at its own size and at two and three times it,
// and in a serif face whose descenders reach below the line.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "platform/fonts/fonts_sdl.h"
#include "platform/gfx/gfx_sdl.h"
#include "platform/graphics.h"
#include "render/frame.h"
#include "render/graphics_objects.h"

namespace {

constexpr int32_t Width = 640;
constexpr int32_t Height = 460;

// Both sides composite white coverage over opaque black, so a pixel's green
// is the coverage there. The software renderer tints the atlas and blends in
// 8-bit steps of its own; SDL_ttf writes the coverage as it stands. Where a
// glyph's ink does not touch its neighbour's, that rounding is the only
// difference allowed.
constexpr int32_t RoundingLevels = 3;

struct FaceCase {
    const char* name;
    int32_t height;
    int32_t weight;
    const char* face;
};

void PrintTo(const FaceCase& c, std::ostream* out)
{
    *out << c.name << " (" << c.height << " px, weight " << c.weight << ")";
}

const FaceCase Faces[] = {
    {"HudFont", 12, 700, "돋음"},
    {"HudFontTwice", 24, 700, "돋음"},
    {"HudFontThrice", 36, 700, "돋음"},
    {"SerifDescenders", 14, 400, "NanumMyeongjo"},
};

std::string PrintableAscii()
{
    std::string line;
    for (char c = ' '; c <= '~'; ++c) line += c;
    return line;
}

class GlyphAtlas : public ::testing::TestWithParam<FaceCase> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        g_d3d = GfxCreateSystem();
        ASSERT_NE(g_d3d, nullptr) << GfxLastError();
        g_device = GfxCreateDevice(g_d3d, nullptr);
        ASSERT_NE(g_device, nullptr) << GfxLastError();
        g_font = GfxCreateFont(g_device, GetParam().height, GetParam().weight, GetParam().face);
        ASSERT_NE(g_font, nullptr) << GfxLastError();
        g_sprite = GfxCreateSprite(g_device);
        ASSERT_NE(g_sprite, nullptr) << GfxLastError();
        const GfxFontFace face = GfxFontFaceOf(g_font);
        ttf_ = OpenFace(*face.file, face.pointSize);
        ASSERT_NE(ttf_, nullptr) << TTF_GetError();
        TTF_SetFontStyle(ttf_, face.style);
    }

    void TearDown() override
    {
        if (ttf_ != nullptr) TTF_CloseFont(ttf_);
        Cleanup();
        TTF_Quit();
    }

    // The pieces of text, each no wider than the frame, as the line breaks
    // between characters.
    std::vector<std::string> Pieces(const std::string& text) const
    {
        std::vector<std::string> pieces(1);
        for (char c : text) {
            int32_t w = 0;
            TTF_SizeUTF8(ttf_, (pieces.back() + c).c_str(), &w, nullptr);
            if (w > Width - 8 && !pieces.back().empty()) pieces.emplace_back();
            pieces.back() += c;
        }
        return pieces;
    }

    // The columns where the ink of two neighbouring glyphs meets: SDL_ttf
    // merges their coverage by OR-ing the bits of the two values, the atlas
    // lays the later glyph over the earlier one. Same places, other sums.
    std::vector<bool> SharedColumns(const std::string& text) const
    {
        std::vector<int32_t> inked(Width, 0);
        int32_t pen = 0;
        for (char c : text) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            TTF_GlyphMetrics32(ttf_, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance);
            if (c != ' ') {
                for (int32_t x = pen + minX; x < pen + maxX; ++x) {
                    if (x >= 0 && x < Width) ++inked[x];
                }
            }
            pen += advance;
        }
        std::vector<bool> shared(Width);
        for (int32_t x = 0; x < Width; ++x) shared[x] = inked[x] > 1;
        return shared;
    }

    // How far SDL_ttf's line reaches above the line's top: its surface
    // starts that many rows higher. The HUD clips at the line's top (the
    // top of the window), so only what lies below it is compared.
    int32_t RowsAboveLine(const std::string& text) const
    {
        int32_t above = 0;
        for (char c : text) {
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            TTF_GlyphMetrics32(ttf_, static_cast<Uint32>(c), &minX, &maxX, &minY, &maxY, &advance);
            if (maxY - TTF_FontAscent(ttf_) > above) above = maxY - TTF_FontAscent(ttf_);
        }
        return above;
    }

    // Draws the text both ways and reports every pixel that differs by more
    // than rounding outside the shared columns.
    void ExpectSameAsSdlTtf(const std::string& text)
    {
        GfxClear(g_device, 0xFF000000u);
        GfxBeginScene(g_device);
        GfxBeginSprites(g_sprite);
        GfxDrawText(g_font, g_sprite, text.c_str(), GfxRect{0, 0, Width, 480}, 0xFFFFFFFFu);
        GfxEndSprites(g_sprite);
        GfxEndScene(g_device);
        GfxPresent(g_device);
        std::vector<uint32_t> drawn(static_cast<size_t>(Width) * Height);
        ASSERT_EQ(SDL_RenderReadPixels(GfxSdlRenderer(g_device), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       drawn.data(), Width * 4),
                  0);

        SDL_Surface* line = TTF_RenderUTF8_Blended(ttf_, text.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(line, nullptr) << TTF_GetError();
        ASSERT_EQ(line->format->format, SDL_PIXELFORMAT_ARGB8888);
        const std::vector<bool> shared = SharedColumns(text);
        const int32_t above = RowsAboveLine(text);
        int32_t differing = 0;
        int32_t inked = 0;
        std::string first;
        for (int32_t y = 0; y < Height; ++y) {
            for (int32_t x = 0; x < Width; ++x) {
                const int32_t ours = static_cast<int32_t>((drawn[static_cast<size_t>(y) * Width + x] >> 8) & 0xFF);
                const int32_t sy = y + above;
                int32_t theirs = 0;
                if (x < line->w && sy < line->h) {
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(line->pixels) +
                                                                        static_cast<ptrdiff_t>(sy) * line->pitch);
                    theirs = static_cast<int32_t>(row[x] >> 24);
                }
                inked += theirs > 0;
                if (std::abs(ours - theirs) <= RoundingLevels || shared[x]) continue;
                if (differing++ == 0) {
                    first = "(" + std::to_string(x) + ", " + std::to_string(y) + "): atlas " +
                            std::to_string(ours) + ", SDL_ttf " + std::to_string(theirs);
                }
            }
        }
        SDL_FreeSurface(line);
        EXPECT_GT(inked, 0) << "nothing drawn for \"" << text << "\"";
        EXPECT_EQ(differing, 0) << "\"" << text << "\" first differs at " << first;
    }

    TTF_Font* ttf_ = nullptr;
};

TEST_P(GlyphAtlas, HudLinesAreDrawnAsSdlTtfDrawsThem)
{
    char hud[sizeof g_hudText];
    FormatHud(hud, sizeof hud, 10, 1.0f / 60.0f);
    ExpectSameAsSdlTtf(hud);
    FormatHud(hud, sizeof hud, -2, 0.017f);
    ExpectSameAsSdlTtf(hud);
}

TEST_P(GlyphAtlas, EveryPrintableCharacterIsDrawnAsSdlTtfDrawsIt)
{
    for (const std::string& piece : Pieces(PrintableAscii())) ExpectSameAsSdlTtf(piece);
}

INSTANTIATE_TEST_SUITE_P(Faces, GlyphAtlas, ::testing::ValuesIn(Faces),
                         [](const ::testing::TestParamInfo<FaceCase>& param) { return param.param.name; });

}  // namespace
