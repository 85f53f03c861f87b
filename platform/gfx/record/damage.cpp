// Which parts of the client area differ between the frame on screen and
// the next one. A pixel is the clear colour with the draws that reach it
// blended over it in order, so where the two frames' draws are paired one
// to one in order, each with an identical one, only the draws left unpaired
// can change a pixel: the squares they touch, in either frame, are the
// changed ones. The squares are gathered into rectangles, and the draws
// that cannot be cut at a rectangle's edge without changing their pixels
// (GfxDrawMeasure says which) are given a rectangle that holds them whole.
#include "platform/gfx/record/record.h"

#include <cstring>

namespace {

bool Intersects(const GfxRect& a, const GfxRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const GfxRect& outer, const GfxRect& inner)
{
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

GfxRect Union(const GfxRect& a, const GfxRect& b)
{
    return GfxRect{a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                   a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The squares a rectangle of the client area touches: a range of rows
// (bottom exclusive) and the mask of its columns; no rows for an empty one.
struct TileRange {
    int32_t top, bottom;
    uint64_t columns;
};

TileRange TilesOf(const GfxRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return TileRange{0, 0, 0};
    const int32_t left = rect.left / GfxDamageTile;
    const int32_t right = (rect.right + GfxDamageTile - 1) / GfxDamageTile;
    const uint64_t belowRight = right >= 64 ? ~uint64_t{0} : (uint64_t{1} << right) - 1;
    return TileRange{rect.top / GfxDamageTile, (rect.bottom + GfxDamageTile - 1) / GfxDamageTile,
                     belowRight & ~((uint64_t{1} << left) - 1)};
}

GfxRect TileRect(int32_t column, int32_t row, int32_t columns, int32_t rows)
{
    GfxRect rect{column * GfxDamageTile, row * GfxDamageTile, (column + columns) * GfxDamageTile,
                 (row + rows) * GfxDamageTile};
    if (rect.right > GfxFrameWidth) rect.right = GfxFrameWidth;
    if (rect.bottom > GfxFrameHeight) rect.bottom = GfxFrameHeight;
    return rect;
}

bool SameDraw(const GfxFrame& a, const GfxCommand& x, const GfxFrame& b, const GfxCommand& y)
{
    if (x.kind != y.kind || x.argb != y.argb || x.texture != y.texture || x.font != y.font ||
        x.turned != y.turned || x.flip != y.flip || x.textLength != y.textLength ||
        std::memcmp(&x.dest, &y.dest, sizeof x.dest) != 0) {
        return false;
    }
    if (x.kind == GfxCommandKind::Text) {
        return std::memcmp(a.text + x.textStart, b.text + y.textStart, static_cast<size_t>(x.textLength)) == 0;
    }
    return std::memcmp(&x.source, &y.source, sizeof x.source) == 0;
}

void MarkTiles(uint64_t* dirty, const GfxRect& rect)
{
    const TileRange range = TilesOf(rect);
    for (int32_t row = range.top; row < range.bottom; ++row) dirty[row] |= range.columns;
}

bool AnyTile(const uint64_t* dirty, const GfxRect& rect)
{
    const TileRange range = TilesOf(rect);
    for (int32_t row = range.top; row < range.bottom; ++row) {
        if ((dirty[row] & range.columns) != 0) return true;
    }
    return false;
}

// Runs of changed squares in each row, each merged into the rectangle
// above it when that spans the same columns and ends where it begins.
void GatherRects(const uint64_t* dirty, GfxDamage& damage)
{
    damage.rectCount = 0;
    for (int32_t row = 0; row < GfxDamageRows; ++row) {
        uint64_t left = dirty[row];
        while (left != 0) {
            const int32_t column = __builtin_ctzll(left);
            const uint64_t fromColumn = left >> column;
            const int32_t length = ~fromColumn == 0 ? 64 - column : __builtin_ctzll(~fromColumn);
            left = column + length >= 64 ? 0 : left & (~uint64_t{0} << (column + length));
            const GfxRect run = TileRect(column, row, length, 1);
            bool merged = false;
            for (int32_t i = 0; i < damage.rectCount && !merged; ++i) {
                GfxRect& above = damage.rects[i];
                if (above.left == run.left && above.right == run.right && above.bottom == run.top) {
                    above.bottom = run.bottom;
                    merged = true;
                }
            }
            if (!merged) {
                if (damage.rectCount == GfxDamageMaxRects) {
                    // Too scattered to be worth the pieces: all of it.
                    damage.rectCount = 1;
                    damage.rects[0] = GfxRect{0, 0, GfxFrameWidth, GfxFrameHeight};
                    return;
                }
                damage.rects[damage.rectCount++] = run;
            }
        }
    }
}

// How far ahead the pairing looks for a draw that was left out or put in.
constexpr int32_t PairingReach = 8;

// Pairs the draws of the two frames in order, each with an identical one,
// and marks the squares of every draw left unpaired. A paired draw lands
// where its pair in the frame on screen does, measured at the same
// placement; only the unpaired ones of the next frame are measured. Where
// a draw differs, the nearest draws ahead that pair again are looked for,
// so that one left out or put in does not leave every draw after it
// unpaired.
void PairDraws(const GfxDrawMeasure& measure, const GfxFrame& shown, const GfxRect* shownBounds,
               const GfxFrame& next, GfxRect* nextBounds, uint64_t* dirty)
{
    int32_t i = 0;
    int32_t j = 0;
    while (i < shown.count || j < next.count) {
        if (i < shown.count && j < next.count && SameDraw(shown, shown.commands[i], next, next.commands[j])) {
            nextBounds[j++] = shownBounds[i++];
            continue;
        }
        int32_t leftOut = 0;
        int32_t putIn = 0;
        for (int32_t k = 1; k <= PairingReach && leftOut == 0 && putIn == 0; ++k) {
            if (j < next.count && i + k < shown.count &&
                SameDraw(shown, shown.commands[i + k], next, next.commands[j])) {
                leftOut = k;
            } else if (i < shown.count && j + k < next.count &&
                       SameDraw(shown, shown.commands[i], next, next.commands[j + k])) {
                putIn = k;
            }
        }
        if (leftOut == 0 && putIn == 0) {
            // Changed in place, or no pairing near: both unpaired.
            leftOut = i < shown.count ? 1 : 0;
            putIn = j < next.count ? 1 : 0;
        }
        for (int32_t k = 0; k < leftOut; ++k) MarkTiles(dirty, shownBounds[i++]);
        for (int32_t k = 0; k < putIn; ++k, ++j) {
            nextBounds[j] = measure.bounds(measure.user, next, next.commands[j]);
            MarkTiles(dirty, nextBounds[j]);
        }
    }
}

}  // namespace

void FindDamage(const GfxDrawMeasure& measure, const GfxFrame& shown, const GfxFrame& next, GfxDamage& damage)
{
    GfxRect* shownBounds = damage.bounds[1 - damage.next];
    GfxRect* nextBounds = damage.bounds[damage.next];
    if (!damage.shownFiled) {
        for (int32_t i = 0; i < shown.count; ++i) {
            shownBounds[i] = measure.bounds(measure.user, shown, shown.commands[i]);
        }
    }
    uint64_t* dirty = damage.dirty;
    std::memset(dirty, 0, sizeof damage.dirty);
    PairDraws(measure, shown, shownBounds, next, nextBounds, dirty);
    std::memset(damage.sensitive, -1, sizeof damage.sensitive);
    // A draw that must not be cut, touching a changed square, is drawn
    // again whole: its squares join the changed ones, and it gets a
    // rectangle of its own that holds it, together with any such draw it
    // overlaps. Growing the changed squares may reach more of them, so
    // this goes on until nothing grows.
    damage.wholeCount = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int32_t i = 0; i < next.count; ++i) {
            const GfxRect& bounds = nextBounds[i];
            if (damage.sensitive[i] == 0 || !AnyTile(dirty, bounds)) continue;
            if (damage.sensitive[i] < 0) {
                damage.sensitive[i] = measure.clipSensitive(measure.user, next.commands[i]) ? 1 : 0;
                if (damage.sensitive[i] == 0) continue;
            }
            bool held = false;
            for (int32_t w = 0; w < damage.wholeCount; ++w) {
                if (Contains(damage.wholes[w], bounds)) held = true;
            }
            if (held) continue;
            GfxRect whole = bounds;
            // Merge with every whole rectangle it meets, so no draw of one
            // is cut by the clip of another.
            for (int32_t w = 0; w < damage.wholeCount;) {
                if (Intersects(damage.wholes[w], whole)) {
                    whole = Union(whole, damage.wholes[w]);
                    damage.wholes[w] = damage.wholes[--damage.wholeCount];
                    w = 0;
                } else {
                    ++w;
                }
            }
            if (damage.wholeCount == GfxDamageMaxRects) {
                whole = GfxRect{0, 0, GfxFrameWidth, GfxFrameHeight};
                damage.wholeCount = 0;
            }
            damage.wholes[damage.wholeCount++] = whole;
            MarkTiles(dirty, whole);
            grew = true;
        }
    }
    GatherRects(dirty, damage);
}

void DamagePresented(GfxDamage& damage, bool inParts)
{
    damage.shownFiled = inParts;
    if (inParts) damage.next = 1 - damage.next;
}
