// The recorded frames and the damage found between two, with no SDL at
// all (platform/gfx/record/): this program links that room alone. Regions
// resolved to whole pixels of the client area and cut to the texture and
// the area, the frame's capacity, and which squares and rectangles two
// frames' draws make changed, a draw that must not be cut included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/gfx/record/record.h"

namespace {

// Opaque handles: the room only compares and stores them.
GfxTexture* const Sheet = reinterpret_cast<GfxTexture*>(0x1000);
GfxFont* const Hud = reinterpret_cast<GfxFont*>(0x2000);
constexpr int32_t SheetWidth = 640;
constexpr int32_t SheetHeight = 480;

// A measure as a back end's: a draw lands on its recorded rectangle, cut
// to the client area; the draws whose argb is Sensitive must not be cut.
constexpr uint32_t Sensitive = 0xFEFEFEFEu;

GfxRect Bounds(const void*, const GfxFrame&, const GfxCommand& command)
{
    GfxRect r{command.dest.x, command.dest.y, command.dest.x + command.dest.w, command.dest.y + command.dest.h};
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > GfxFrameWidth) r.right = GfxFrameWidth;
    if (r.bottom > GfxFrameHeight) r.bottom = GfxFrameHeight;
    if (r.right <= r.left || r.bottom <= r.top) return GfxRect{0, 0, 0, 0};
    return r;
}

bool ClipSensitive(const void*, const GfxCommand& command)
{
    return command.argb == Sensitive;
}

const GfxDrawMeasure Measure{Bounds, ClipSensitive, nullptr};

// A 64 by 64 cell of the sheet drawn at (x, y), scale 1.
void Cell(GfxFrame& frame, int32_t x, int32_t y, uint32_t argb = 0xFFFFFFFFu)
{
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight,
                 GfxMatrix{1.0f, 1.0f, static_cast<float>(x), static_cast<float>(y)}, GfxRect{0, 0, 64, 64}, argb);
}

struct Frames {
    std::vector<GfxFrame> store = std::vector<GfxFrame>(2);
    GfxFrame& shown = store[0];
    GfxFrame& next = store[1];
    Frames()
    {
        ResetFrame(shown);
        ResetFrame(next);
    }
};

// The rectangles found, sorted, to compare with a list in any order.
std::vector<std::vector<int32_t>> RectsOf(const GfxDamage& damage)
{
    std::vector<std::vector<int32_t>> out;
    for (int32_t i = 0; i < damage.rectCount; ++i) {
        const GfxRect& r = damage.rects[i];
        out.push_back({r.left, r.top, r.right, r.bottom});
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool SameRect(const GfxRect& a, const GfxRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

TEST(RecordRegion, ResolvesCutsAndTurns)
{
    std::vector<GfxFrame> store(1);
    GfxFrame& frame = store[0];
    ResetFrame(frame);
    // At twice its size from (10.4, 20.6): corners rounded, then the size.
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{2.0f, 2.0f, 10.4f, 20.6f}, GfxRect{64, 0, 128, 64},
                 0xFFFFFFFFu);
    // Half off the sheet's right edge: only the part on it, where it lands.
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{1.0f, 1.0f, 100.0f, 0.0f},
                 GfxRect{608, 0, 672, 64}, 0xFFFFFFFFu);
    // Both axes mirrored: a half turn, read from the turned copy.
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{-1.0f, -1.0f, 164.0f, 64.0f},
                 GfxRect{0, 0, 64, 64}, 0xFFFFFFFFu);
    // One axis mirrored: a flip.
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{-1.0f, 1.0f, 64.0f, 0.0f}, GfxRect{0, 0, 64, 64},
                 0xFFFFFFFFu);
    // Off the client area, or with no size: nothing.
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{1.0f, 1.0f, 700.0f, 0.0f}, GfxRect{0, 0, 64, 64},
                 0xFFFFFFFFu);
    RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{0.0f, 1.0f, 0.0f, 0.0f}, GfxRect{0, 0, 64, 64},
                 0xFFFFFFFFu);
    ASSERT_EQ(frame.count, 4);
    const GfxCommand& scaled = frame.commands[0];
    EXPECT_EQ(scaled.dest.x, 10);
    EXPECT_EQ(scaled.dest.y, 21);
    EXPECT_EQ(scaled.dest.w, 128);
    EXPECT_EQ(scaled.dest.h, 128);
    EXPECT_EQ(scaled.source.x, 64);
    EXPECT_EQ(scaled.source.w, 64);
    const GfxCommand& cut = frame.commands[1];
    EXPECT_EQ(cut.source.x, 608);
    EXPECT_EQ(cut.source.w, 32);
    EXPECT_EQ(cut.dest.w, 32);
    const GfxCommand& turned = frame.commands[2];
    EXPECT_EQ(turned.turned, 1);
    EXPECT_EQ(turned.flip, 0);
    EXPECT_EQ(turned.source.x, SheetWidth - 64);
    EXPECT_EQ(turned.source.y, SheetHeight - 64);
    EXPECT_EQ(turned.dest.x, 100);
    EXPECT_EQ(turned.dest.y, 0);
    EXPECT_EQ(frame.commands[3].flip, GfxFlipHorizontal);
    EXPECT_EQ(frame.commands[3].turned, 0);
    EXPECT_EQ(frame.dropped, 0);
}

TEST(RecordRegion, CornersRoundHalfWayAwayFromZero)
{
    struct Case {
        float scale, dx;
        int32_t left, right;  // of a region 3 texels wide
    } cases[] = {
        {1.0f, 10.5f, 11, 14},      {1.0f, 10.49f, 10, 13},    {1.0f, -1.5f, -2, 2},
        {1.0f, 2.4999998f, 2, 5},   {1.5f, 0.0f, 0, 5},        {1.5f, -0.75f, -1, 4},
        {-1.0f, 100.5f, 98, 101},   {2.5f, 0.25f, 0, 8},
    };
    for (const Case& c : cases) {
        std::vector<GfxFrame> store(1);
        GfxFrame& frame = store[0];
        ResetFrame(frame);
        RecordRegion(frame, Sheet, SheetWidth, SheetHeight, GfxMatrix{c.scale, 1.0f, c.dx, 0.0f}, GfxRect{0, 0, 3, 3},
                     0xFFFFFFFFu);
        ASSERT_EQ(frame.count, 1) << c.scale << " " << c.dx;
        EXPECT_EQ(frame.commands[0].dest.x, c.left) << c.scale << " " << c.dx;
        EXPECT_EQ(frame.commands[0].dest.x + frame.commands[0].dest.w, c.right) << c.scale << " " << c.dx;
    }
}

TEST(RecordFrame, DropsBeyondItsRoomAndComparesWhatItHolds)
{
    Frames f;
    for (int32_t i = 0; i < GfxFrameCommandCapacity + 3; ++i) Cell(f.shown, i % 9 * 64, 0);
    EXPECT_EQ(f.shown.count, GfxFrameCommandCapacity);
    EXPECT_EQ(f.shown.dropped, 3);

    Frames g;
    RecordText(g.shown, Hud, "SCORE [7]", GfxRect{0, 0, 200, 16}, 0xFF00FF00u);
    RecordText(g.next, Hud, "SCORE [8]", GfxRect{0, 0, 200, 16}, 0xFF00FF00u);
    EXPECT_FALSE(SameFrame(g.shown, g.next));
    ResetFrame(g.next);
    RecordText(g.next, Hud, "SCORE [7]", GfxRect{0, 0, 200, 16}, 0xFF00FF00u);
    EXPECT_TRUE(SameFrame(g.shown, g.next));
    // Text that does not fit the frame's text is dropped whole.
    std::vector<char> longText(GfxFrameTextCapacity + 1, 'x');
    longText.back() = '\0';
    RecordText(g.next, Hud, longText.data(), GfxRect{0, 0, 200, 16}, 0xFF00FF00u);
    EXPECT_EQ(g.next.count, 1);
    EXPECT_EQ(g.next.dropped, 1);
}

TEST(FindDamage, TheSameFrameChangesNothing)
{
    Frames f;
    for (GfxFrame* frame : {&f.shown, &f.next}) {
        frame->cleared = true;
        Cell(*frame, 32, 48);
        Cell(*frame, 96, 48, Sensitive);
        RecordText(*frame, Hud, "SCORE [7]", GfxRect{0, 0, 200, 16}, 0xFF00FF00u);
    }
    std::vector<GfxDamage> damage(1);
    FindDamage(Measure, f.shown, f.next, damage[0]);
    EXPECT_EQ(damage[0].rectCount, 0);
    EXPECT_EQ(damage[0].wholeCount, 0);
}

TEST(FindDamage, TheUnpairedDrawsBoundsMergedWhereThatAddsNoArea)
{
    const auto a = [](GfxFrame& frame) { Cell(frame, 32, 48); };
    const auto b = [](GfxFrame& frame) { Cell(frame, 200, 48); };
    const auto c = [](GfxFrame& frame) { Cell(frame, 320, 240); };
    using Draws = std::function<void(GfxFrame&)>;
    struct Case {
        const char* what;
        Draws shown;
        Draws next;
        std::vector<std::vector<int32_t>> rects;
    } cases[] = {
        {"a cell moved beside itself, one left alone",
         [&](GfxFrame& f) { a(f), c(f); }, [&](GfxFrame& f) { Cell(f, 96, 48), c(f); },
         {{32, 48, 160, 112}}},
        {"a cell moved down by half its height", a, [](GfxFrame& f) { Cell(f, 32, 80); }, {{32, 48, 96, 144}}},
        {"a cell moved by half across and down: its bounds would add area",
         a, [](GfxFrame& f) { Cell(f, 64, 80); }, {{32, 48, 96, 112}, {64, 80, 128, 144}}},
        {"a cell's colour changed", a, [](GfxFrame& f) { Cell(f, 32, 48, 0x80FFFFFFu); }, {{32, 48, 96, 112}}},
        {"the first of three left out, the two after it paired",
         [&](GfxFrame& f) { a(f), b(f), c(f); }, [&](GfxFrame& f) { b(f), c(f); }, {{32, 48, 96, 112}}},
        {"one put in between two",
         [&](GfxFrame& f) { b(f), c(f); }, [&](GfxFrame& f) { b(f), Cell(f, 100, 300), c(f); },
         {{100, 300, 164, 364}}},
        {"two swapped in order: one of them is unpaired, which holds where they overlap",
         [](GfxFrame& f) { Cell(f, 32, 48), Cell(f, 64, 48); }, [](GfxFrame& f) { Cell(f, 64, 48), Cell(f, 32, 48); },
         {{32, 48, 96, 112}}},
    };
    for (const Case& test : cases) {
        Frames f;
        test.shown(f.shown);
        test.next(f.next);
        std::vector<GfxDamage> damage(1);
        FindDamage(Measure, f.shown, f.next, damage[0]);
        EXPECT_EQ(RectsOf(damage[0]), test.rects) << test.what;
        EXPECT_EQ(damage[0].wholeCount, 0) << test.what;
    }
}

TEST(FindDamage, ChangesTooManyForTheRectanglesAreGatheredOnSquares)
{
    // 100 small draws apart from each other, each new: every one inside a
    // rectangle, in no more rectangles than there is room for.
    Frames f;
    std::vector<GfxRect> drawn;
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t x = 8 + i % 20 * 32;
        const int32_t y = 8 + i / 20 * 40;
        RecordRegion(f.next, Sheet, SheetWidth, SheetHeight,
                     GfxMatrix{1.0f, 1.0f, static_cast<float>(x), static_cast<float>(y)}, GfxRect{0, 0, 4, 4},
                     0xFFFFFFFFu);
        drawn.push_back(GfxRect{x, y, x + 4, y + 4});
    }
    std::vector<GfxDamage> damage(1);
    FindDamage(Measure, f.shown, f.next, damage[0]);
    ASSERT_GT(damage[0].rectCount, 0);
    EXPECT_LE(damage[0].rectCount, GfxDamageMaxRects);
    for (const GfxRect& d : drawn) {
        bool held = false;
        for (int32_t i = 0; i < damage[0].rectCount; ++i) {
            const GfxRect& r = damage[0].rects[i];
            held = held || (r.left <= d.left && r.top <= d.top && d.right <= r.right && d.bottom <= r.bottom);
        }
        EXPECT_TRUE(held) << "the draw at (" << d.left << ", " << d.top << ")";
    }
}

TEST(FindDamage, ADrawThatMustNotBeCutIsDrawnWholeWhereItMeetsAChange)
{
    // A sensitive cell at (40, 48) unchanged, overlapped by a cell that
    // changes colour at (88, 48): the change reaches into it, so it is
    // drawn again whole, and its bounds join the changed rectangle.
    Frames f;
    Cell(f.shown, 40, 48, Sensitive);
    Cell(f.next, 40, 48, Sensitive);
    Cell(f.shown, 88, 48, 0xFFFFFFFFu);
    Cell(f.next, 88, 48, 0x80FFFFFFu);
    // A sensitive cell far from any change stays out.
    Cell(f.shown, 400, 300, Sensitive);
    Cell(f.next, 400, 300, Sensitive);
    std::vector<GfxDamage> damage(1);
    FindDamage(Measure, f.shown, f.next, damage[0]);
    ASSERT_EQ(damage[0].wholeCount, 1);
    EXPECT_TRUE(SameRect(damage[0].wholes[0], GfxRect{40, 48, 104, 112}));
    EXPECT_EQ(RectsOf(damage[0]), (std::vector<std::vector<int32_t>>{{40, 48, 152, 112}}));
    EXPECT_EQ(damage[0].sensitive[0], 1);
    EXPECT_EQ(damage[0].sensitive[1], 0);

    // Presented in parts, the next frame's bounds are the shown frame's:
    // the same frame again changes nothing.
    DamagePresented(damage[0], true);
    FindDamage(Measure, f.next, f.next, damage[0]);
    EXPECT_EQ(damage[0].rectCount, 0);
}
