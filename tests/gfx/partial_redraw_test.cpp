// Frames drawn in parts over the frame before them against the same frames
// drawn whole: a whole move with its cascades on the real tile sheet,
// offscreen at several scales, every tick compared pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "app/play/loop.h"
#include "board/board.h"
#include "board/input.h"
#include "board/random.h"
#include "app/play/tick.h"
#include "platform/gfx/gfx_sdl.h"
#include "platform/graphics.h"
#include "render/draw_cell.h"
#include "render/graphics_objects.h"

namespace {

struct Scale {
    int32_t num, den;
};

// How test names and failures show a scale: "3/2", and "1_5x" in a name.
void PrintTo(const Scale& scale, std::ostream* out)
{
    *out << scale.num << "/" << scale.den;
}

std::string ScaleName(const ::testing::TestParamInfo<Scale>& info)
{
    const Scale& s = info.param;
    const int32_t whole = s.num / s.den;
    const int32_t tenths = s.num % s.den * 10 / s.den;
    return std::to_string(whole) + (tenths != 0 ? "_" + std::to_string(tenths) : "") + "x";
}

class PartialRedraw : public ::testing::TestWithParam<Scale> {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(TOLVANE_SOURCE_DIR "/resources"), 0);
        GfxSetOffscreenScale(GetParam().num, GetParam().den);
        SeedRandom(1);
        ASSERT_TRUE(InitD3D(nullptr)) << GfxLastError();
        g_now = 0.0;
        g_lastTime = 0.0;
        g_frameDelta = 0.0f;
        g_tickAccumulator = 0.0f;
    }

    void TearDown() override
    {
        Cleanup();
        GfxSetOffscreenScale(1);
        delete g_board;
        g_board = nullptr;
    }

    void Read(std::vector<uint32_t>& pixels)
    {
        SDL_Renderer* renderer = GfxSdlRenderer(g_device);
        int height = 0;
        ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &width_, &height), 0) << SDL_GetError();
        pixels.assign(static_cast<size_t>(width_) * height, 0);
        ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width_ * 4), 0)
            << SDL_GetError();
    }

    // One tick, which presents in parts where it can; then the same frame
    // drawn whole, which must be the same picture.
    void Tick(uint32_t intervalMs)
    {
        now_ += intervalMs;
        ASSERT_TRUE(IdlePass(now_));
        ++ticks_;
        ExpectWhole();
    }

    // Compares what the last present left with the same frame drawn whole.
    void ExpectWhole()
    {
        if (GfxPresentedFrames(g_device) == presentsSeen_) return;  // unchanged, not presented
        const int64_t partsBefore = partsSeen_;
        partsSeen_ = GfxPresentedInParts(g_device);
        ++presented_;
        inParts_ += partsSeen_ - partsBefore;
        Read(parts_);
        GfxRedraw(g_device);
        presentsSeen_ = GfxPresentedFrames(g_device);
        Read(whole_);
        ASSERT_EQ(parts_.size(), whole_.size());
        if (std::memcmp(parts_.data(), whole_.data(), parts_.size() * sizeof parts_[0]) == 0) return;
        int32_t differing = 0;
        size_t first = 0;
        for (size_t i = 0; i < parts_.size(); ++i) {
            if (parts_[i] != whole_[i] && differing++ == 0) first = i;
        }
        ASSERT_EQ(differing, 0) << "frame " << presented_ << ", tick " << ticks_ << ": first at ("
                                << first % width_ << ", " << first / width_ << ")";
    }

    int width_ = 0;
    int64_t presentsSeen_ = 0;
    int64_t partsSeen_ = 0;
    uint32_t now_ = 1000;
    int32_t ticks_ = 0;
    int32_t presented_ = 0;
    int64_t inParts_ = 0;
    std::vector<uint32_t> parts_;
    std::vector<uint32_t> whole_;
};

// Client pixels of a cell's centre.
int32_t CellX(int32_t cell) { return 32 + 64 * (cell % 9) + 32; }
int32_t CellY(int32_t cell) { return 48 + 64 * (cell / 9) + 32; }

TEST_P(PartialRedraw, EveryTickOfAMoveWithCascadesIsTheWholeFrame)
{
    Board& board = *g_board;
    Tick(17);
    // The hover wandering over the board and off it, one cell a tick.
    for (int32_t cell : {0, 1, 10, 19, 20, 53, 52}) {
        OnPointerMove(board, CellX(cell), CellY(cell));
        Tick(17);
    }
    OnPointerMove(board, 620, 440);
    Tick(17);
    // Cell 40, then its neighbour 41: the slide, and three rounds of
    // vanishing, falling and refilling on the start board, to the end. Some
    // ticks come late, so the HUD's frame rate changes now and then as well
    // as its score.
    OnPointerMove(board, CellX(40), CellY(40));
    OnButtonRelease(board);
    Tick(17);
    Tick(17);
    OnPointerMove(board, CellX(41), CellY(41));
    OnButtonRelease(board);
    int32_t moveTicks = 0;
    do {
        Tick(moveTicks % 97 == 13 ? 18 : 17);
        ++moveTicks;
    } while (!HasFatalFailure() && !AtRest(board) && moveTicks < 5000);
    ASSERT_TRUE(AtRest(board));
    EXPECT_GT(board.score, 10 - 6);
    // The hover again after the move.
    OnPointerMove(board, CellX(30), CellY(30));
    Tick(17);
    // Everything but the first frame was drawn in parts.
    EXPECT_EQ(inParts_, presented_ - 1);
    EXPECT_GT(moveTicks, 100);
}

// A tile sliding a few pixels a frame over the HUD line, and another over
// a tile enlarged beyond what the back end stretches itself, which SDL
// scales: the squares that change around the small tiles cut through the
// glyphs and the large tile, and what they leave must be the whole frame's
// pixels.
TEST_P(PartialRedraw, DrawsUnderAChangedOneAreTheWholeFrame)
{
    for (int32_t x = 0; x < 160 && !HasFatalFailure(); x += 3) {
        GfxClear(g_device, 0xFF5987B2u);
        GfxBeginScene(g_device);
        GfxBeginSprites(g_sprite);
        DrawSheetCell(300, 200, 9.0f, 7, BandMarked);
        DrawSheetCell(x, -50 + x % 7, 1.0f, x % 15, BandResting);
        DrawSheetCell(250 + x, 150 + x % 5, 1.0f, x % 15, BandHover);
        GfxDrawText(g_font, g_sprite, "SCORE [10]              Frame Rate 58.8", GfxRect{0, 0, 640, 480},
                    0xFF00FF00u);
        GfxEndSprites(g_sprite);
        GfxEndScene(g_device);
        GfxPresent(g_device);
        ExpectWhole();
    }
    EXPECT_EQ(inParts_, presented_ - 1);
}

// Presented area against what changed, at twice the size: the picture's
// pixels that differ from the frame before lie in board cells (or, off
// the board, in 16-pixel squares); a tick of a move with its cascades
// presents those cells, each with a square's width around it for the
// overhang of a tile drawn larger than its cell, and no more. Every changed
// pixel is among what was presented.
class PresentedArea : public PartialRedraw {
protected:
    static constexpr int32_t Square = 16;
    static constexpr int32_t SquareColumns = ClientWidth / Square;
    static constexpr int32_t SquareRows = (ClientHeight + Square - 1) / Square;

    // The picture's changed pixels grown to their cells and the squares
    // around them, in window pixels; every changed pixel inside a presented
    // rectangle.
    int64_t CoverArea(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
                      const GfxRect* rects, int32_t count)
    {
        constexpr int32_t Cell = 64;
        constexpr int32_t BoardLeft = 32, BoardTop = 48, Columns = 9, Rows = 6;
        bool cover[SquareRows][SquareColumns] = {};
        auto mark = [&cover](int32_t left, int32_t top, int32_t right, int32_t bottom) {
            for (int32_t row = std::max(top, 0) / Square; row < std::min(bottom / Square, SquareRows); ++row) {
                for (int32_t column = std::max(left, 0) / Square; column < std::min(right / Square, SquareColumns);
                     ++column) {
                    cover[row][column] = true;
                }
            }
        };
        for (size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            const int32_t wx = static_cast<int32_t>(i % width_);
            const int32_t wy = static_cast<int32_t>(i / width_);
            bool shown = false;
            for (int32_t r = 0; r < count && !shown; ++r) {
                shown = wx >= rects[r].left && wx < rects[r].right && wy >= rects[r].top && wy < rects[r].bottom;
            }
            EXPECT_TRUE(shown) << "changed pixel (" << wx << ", " << wy << ") not presented";
            if (!shown) return -1;
            const int32_t x = wx / 2;
            const int32_t y = wy / 2;
            const int32_t column = (x - BoardLeft) / Cell;
            const int32_t row = (y - BoardTop) / Cell;
            if (x >= BoardLeft && y >= BoardTop && column < Columns && row < Rows) {
                const int32_t left = BoardLeft + column * Cell;
                const int32_t top = BoardTop + row * Cell;
                mark(left - Square, top - Square, left + Cell + Square, top + Cell + Square);
            } else {
                mark(x / Square * Square, y / Square * Square, x / Square * Square + Square,
                     y / Square * Square + Square);
            }
        }
        int64_t area = 0;
        for (int32_t row = 0; row < SquareRows; ++row) {
            const int32_t height = std::min(Square, ClientHeight - row * Square);
            for (int32_t column = 0; column < SquareColumns; ++column) {
                if (cover[row][column]) area += Square * height * 4;
            }
        }
        return area;
    }
};

TEST_P(PresentedArea, ACascadeTickPresentsTheChangedCellsAndTheirOverhangAlone)
{
    Board& board = *g_board;
    std::vector<uint32_t> before;
    std::vector<uint32_t> after;
    auto tick = [&](uint32_t intervalMs) {
        now_ += intervalMs;
        ASSERT_TRUE(IdlePass(now_));
    };
    tick(17);
    OnPointerMove(board, CellX(40), CellY(40));
    OnButtonRelease(board);
    tick(17);
    tick(17);
    Read(before);
    OnPointerMove(board, CellX(41), CellY(41));
    OnButtonRelease(board);
    int64_t presented = GfxPresentedFrames(g_device);
    int32_t checked = 0;
    for (int32_t ticks = 0; ticks < 5000 && !AtRest(board) && !HasFatalFailure(); ++ticks) {
        tick(17);
        if (GfxPresentedFrames(g_device) == presented) continue;
        presented = GfxPresentedFrames(g_device);
        Read(after);
        GfxRect rects[64];
        const int32_t count = GfxLastPresented(g_device, rects, 64);
        int64_t area = 0;
        for (int32_t i = 0; i < count; ++i) {
            area += static_cast<int64_t>(rects[i].right - rects[i].left) * (rects[i].bottom - rects[i].top);
        }
        const int64_t cover = CoverArea(before, after, rects, count);
        ASSERT_GE(cover, 0) << "tick " << ticks;
        ASSERT_LE(area, cover) << "tick " << ticks << ", " << count << " rectangles";
        before.swap(after);
        ++checked;
    }
    ASSERT_TRUE(AtRest(board));
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Twice, PresentedArea, ::testing::Values(Scale{2, 1}), ScaleName);

// At its own size, twice and three times it, one and a half times (a
// window of 960 by 720), where picture pixels map onto one or two window
// pixels, and the scales of fullscreen on 1920 by 1080 (2.25, from the 3x
// sheet) and 1920 by 1200 (2.5).
INSTANTIATE_TEST_SUITE_P(Scales, PartialRedraw,
                         ::testing::Values(Scale{1, 1}, Scale{3, 2}, Scale{2, 1}, Scale{9, 4}, Scale{5, 2},
                                           Scale{3, 1}),
                         ScaleName);

}  // namespace
