// Which parts of the client area differ between the frame on screen and
// the next one. The client area is cut into small squares; a square whose
// ordered list of draws is the same in both frames shows the same pixels,
// as every pixel in it is the clear colour with those draws blended over it
// in that order. The squares that differ are gathered into rectangles, and
// the draws that cannot be cut at a rectangle's edge without changing their
// pixels (GfxDrawMeasure says which) are given a rectangle that holds them
// whole.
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

// The squares a rectangle of the client area touches, as a range of
// columns and rows (right and bottom exclusive); empty for an empty one.
struct TileRange {
    int32_t left, top, right, bottom;
};

TileRange TilesOf(const GfxRect& rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top) return TileRange{0, 0, 0, 0};
    return TileRange{rect.left / GfxDamageTile, rect.top / GfxDamageTile,
                     (rect.right + GfxDamageTile - 1) / GfxDamageTile,
                     (rect.bottom + GfxDamageTile - 1) / GfxDamageTile};
}

GfxRect TileRect(int32_t column, int32_t row, int32_t columns, int32_t rows)
{
    GfxRect rect{column * GfxDamageTile, row * GfxDamageTile, (column + columns) * GfxDamageTile,
                 (row + rows) * GfxDamageTile};
    if (rect.right > GfxFrameWidth) rect.right = GfxFrameWidth;
    if (rect.bottom > GfxFrameHeight) rect.bottom = GfxFrameHeight;
    return rect;
}

// Files every draw of a frame under the squares it touches, in order. A
// square with more draws than it has room for is marked overfull.
void FileDraws(const GfxDrawMeasure& measure, const GfxFrame& frame, GfxTileLists& lists)
{
    std::memset(lists.count, 0, sizeof lists.count);
    for (int32_t i = 0; i < frame.count; ++i) {
        const GfxRect bounds = measure.bounds(measure.user, frame, frame.commands[i]);
        lists.bounds[i] = bounds;
        const TileRange range = TilesOf(bounds);
        for (int32_t row = range.top; row < range.bottom; ++row) {
            for (int32_t column = range.left; column < range.right; ++column) {
                const int32_t tile = row * GfxDamageColumns + column;
                const int32_t n = lists.count[tile];
                if (n < GfxTileDraws) lists.draws[tile][n] = static_cast<int16_t>(i);
                lists.count[tile] = n < GfxTileDraws ? n + 1 : GfxTileDraws + 1;
            }
        }
    }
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

bool SameTile(const GfxFrame& a, const GfxTileLists& la, const GfxFrame& b, const GfxTileLists& lb,
              int32_t tile)
{
    const int32_t n = la.count[tile];
    if (n != lb.count[tile] || n > GfxTileDraws) return false;
    for (int32_t k = 0; k < n; ++k) {
        if (!SameDraw(a, a.commands[la.draws[tile][k]], b, b.commands[lb.draws[tile][k]])) return false;
    }
    return true;
}

void MarkTiles(bool* dirty, const GfxRect& rect)
{
    const TileRange range = TilesOf(rect);
    for (int32_t row = range.top; row < range.bottom; ++row) {
        for (int32_t column = range.left; column < range.right; ++column) {
            dirty[row * GfxDamageColumns + column] = true;
        }
    }
}

bool AnyTile(const bool* dirty, const GfxRect& rect)
{
    const TileRange range = TilesOf(rect);
    for (int32_t row = range.top; row < range.bottom; ++row) {
        for (int32_t column = range.left; column < range.right; ++column) {
            if (dirty[row * GfxDamageColumns + column]) return true;
        }
    }
    return false;
}

// Runs of changed squares in each row, each merged into the rectangle
// above it when that spans the same columns and ends where it begins.
void GatherRects(const bool* dirty, GfxDamage& damage)
{
    damage.rectCount = 0;
    for (int32_t row = 0; row < GfxDamageRows; ++row) {
        for (int32_t column = 0; column < GfxDamageColumns;) {
            if (!dirty[row * GfxDamageColumns + column]) {
                ++column;
                continue;
            }
            int32_t end = column;
            while (end < GfxDamageColumns && dirty[row * GfxDamageColumns + end]) ++end;
            const GfxRect run = TileRect(column, row, end - column, 1);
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
            column = end;
        }
    }
}

}  // namespace

void FindDamage(const GfxDrawMeasure& measure, const GfxFrame& shown, const GfxFrame& next, GfxDamage& damage)
{
    GfxTileLists& shownLists = damage.lists[1 - damage.next];
    GfxTileLists& nextLists = damage.lists[damage.next];
    if (!damage.shownFiled) FileDraws(measure, shown, shownLists);
    FileDraws(measure, next, nextLists);
    bool* dirty = damage.dirty;
    for (int32_t tile = 0; tile < GfxDamageColumns * GfxDamageRows; ++tile) {
        dirty[tile] = !SameTile(shown, shownLists, next, nextLists, tile);
    }
    for (int32_t i = 0; i < next.count; ++i) {
        const GfxRect& bounds = nextLists.bounds[i];
        damage.sensitive[i] = bounds.right > bounds.left && measure.clipSensitive(measure.user, next.commands[i]);
    }
    // A draw that must not be cut, touching a changed square, is drawn
    // again whole: its squares join the changed ones, and it gets a
    // rectangle of its own that holds it, together with any such draw it
    // overlaps. Growing the changed squares may reach more of them, so
    // this goes on until nothing grows.
    damage.wholeCount = 0;
    for (bool grew = true; grew;) {
        grew = false;
        for (int32_t i = 0; i < next.count; ++i) {
            const GfxRect& bounds = nextLists.bounds[i];
            if (!damage.sensitive[i] || !AnyTile(dirty, bounds)) continue;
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
