// Which parts of the client area differ between the frame on screen and
// the next one. A pixel is the clear colour with the draws that reach it
// blended over it in order, so where the two frames' draws are paired one
// to one in order, each with an identical one, only the draws left unpaired
// can change a pixel: their bounds, in either frame, are the changed
// rectangles, those that meet merged where that adds no area. The draws
// that cannot be cut at a rectangle's edge without changing their pixels
// (GfxDrawMeasure says which) are given a rectangle that holds them whole.
// Should the rectangles be too many, the squares of GfxDamageTile pixels
// they touch are gathered instead.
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

int64_t Area(const GfxRect& r)
{
    return static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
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

// The changed parts as they are found: rectangles, and the squares they
// touch for when the rectangles are more than there is room for.
struct Changes {
    int32_t count;
    bool overflow;
    GfxRect rects[GfxDamageMaxRects];
    uint64_t* squares;  // a row a mask
};

// Adds a changed rectangle, merged with those it meets or touches where
// their bounds hold no more than the two do apart.
void AddChange(Changes& changes, GfxRect rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    MarkTiles(changes.squares, rect);
    if (changes.overflow) return;
    for (int32_t i = 0; i < changes.count;) {
        const GfxRect& r = changes.rects[i];
        if (Contains(r, rect)) return;
        const bool touch =
            r.left <= rect.right && rect.left <= r.right && r.top <= rect.bottom && rect.top <= r.bottom;
        const GfxRect both = Union(r, rect);
        if (touch && Area(both) <= Area(r) + Area(rect)) {
            // The bounds may now meet others: looked over again.
            rect = both;
            changes.rects[i] = changes.rects[--changes.count];
            i = 0;
        } else {
            ++i;
        }
    }
    if (changes.count == GfxDamageMaxRects) {
        changes.overflow = true;
        return;
    }
    changes.rects[changes.count++] = rect;
}

bool MeetsChange(const Changes& changes, const GfxRect& bounds)
{
    if (changes.overflow) return AnyTile(changes.squares, bounds);
    for (int32_t i = 0; i < changes.count; ++i) {
        if (Intersects(changes.rects[i], bounds)) return true;
    }
    return false;
}

// How far ahead the pairing looks for a draw that was left out or put in.
constexpr int32_t PairingReach = 8;

// Pairs the draws of the two frames in order, each with an identical one,
// and takes the bounds of every draw left unpaired as changed. A paired draw lands
// where its pair in the frame on screen does, measured at the same
// placement; only the unpaired ones of the next frame are measured. Where
// a draw differs, the nearest draws ahead that pair again are looked for,
// so that one left out or put in does not leave every draw after it
// unpaired.
void PairDraws(const GfxDrawMeasure& measure, const GfxFrame& shown, const GfxRect* shownBounds,
               const GfxFrame& next, GfxRect* nextBounds, Changes& changes)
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
        for (int32_t k = 0; k < leftOut; ++k) AddChange(changes, shownBounds[i++]);
        for (int32_t k = 0; k < putIn; ++k, ++j) {
            nextBounds[j] = measure.bounds(measure.user, next, next.commands[j]);
            AddChange(changes, nextBounds[j]);
        }
    }
}

Changes g_changes;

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
    uint64_t squares[GfxDamageRows] = {};
    Changes& changes = g_changes;
    changes.count = 0;
    changes.overflow = false;
    changes.squares = squares;
    PairDraws(measure, shown, shownBounds, next, nextBounds, changes);
    std::memset(damage.sensitive, -1, sizeof damage.sensitive);
    // A draw that must not be cut, meeting a changed rectangle, is drawn
    // again whole: it gets a rectangle of its own that holds it, together
    // with any such draw it overlaps, and that rectangle is changed too.
    // Growing the changed parts may reach more of them, so this goes on
    // until nothing grows.
    damage.wholeCount = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int32_t i = 0; i < next.count; ++i) {
            const GfxRect& bounds = nextBounds[i];
            if (damage.sensitive[i] == 0 || !MeetsChange(changes, bounds)) continue;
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
            AddChange(changes, whole);
            grew = true;
        }
    }
    if (changes.overflow) {
        GatherRects(squares, damage);
    } else {
        damage.rectCount = changes.count;
        for (int32_t i = 0; i < changes.count; ++i) damage.rects[i] = changes.rects[i];
    }
}

void DamagePresented(GfxDamage& damage, bool inParts)
{
    damage.shownFiled = inParts;
    if (inParts) damage.next = 1 - damage.next;
}
