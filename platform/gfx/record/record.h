// The graphics back end's draws recorded into frames, and the damage found
// between two frames: which parts of the client area differ between the
// frame on screen and the next one. Plain data and arithmetic on it, with
// no SDL call and no SDL type, so that it is tested and used alike by any
// back end that presents frames in parts.
#pragma once

#include <cstdint>

#include "platform/graphics.h"
#include "platform/picture.h"

// The game's client area in picture pixels: the offscreen frame, or the
// part of the window's picture below its menu bar. Frames are recorded in
// these pixels and scaled only when drawn.
constexpr int32_t GfxFrameWidth = ClientWidth;
constexpr int32_t GfxFrameHeight = ClientHeight;

// Room for one frame's draw calls: the game makes at most 54 cells, 2
// overlays and one line of text. Calls beyond it are dropped.
constexpr int32_t GfxFrameCommandCapacity = 512;
constexpr int32_t GfxFrameTextCapacity = 4096;

enum class GfxCommandKind : int32_t { Region, Text };

// A rectangle of whole pixels by its corner and size, as SDL_Rect lays
// one out.
struct GfxFrameRect {
    int32_t x, y, w, h;
};

// A region's mirrored axis, one at most (both are a half turn, drawn from
// the turned copy); the values of SDL_RendererFlip.
constexpr int32_t GfxFlipHorizontal = 1;
constexpr int32_t GfxFlipVertical = 2;

// One recorded draw call, with its geometry already resolved to whole
// pixels of the client area (picture pixels, unscaled).
struct GfxCommand {
    GfxCommandKind kind;
    uint32_t argb;
    GfxTexture* texture;  // Region
    GfxFont* font;        // Text
    int32_t turned;       // Region: read from the half-turned copy
    int32_t flip;         // Region: GfxFlipHorizontal or GfxFlipVertical for a single mirrored axis
    GfxFrameRect source;  // Region: texels of the (turned) copy
    GfxFrameRect dest;    // Region: where it lands; Text: the clip rectangle
    int32_t textStart;    // Text: its characters in GfxFrame::text
    int32_t textLength;
};

// One frame as recorded between two presents.
struct GfxFrame {
    bool cleared;
    uint32_t clearArgb;
    int32_t count;
    int32_t dropped;
    int32_t textUsed;
    GfxCommand commands[GfxFrameCommandCapacity];
    char text[GfxFrameTextCapacity];
};

// Empties a frame for recording.
void ResetFrame(GfxFrame& frame);
// Whether two frames draw the same picture.
bool SameFrame(const GfxFrame& a, const GfxFrame& b);
// Records a region of a texture of width by height texels, through the
// transform's scale and translation: only the part on the texture, only
// where it lands on the client area, the corners rounded to whole pixels.
void RecordRegion(GfxFrame& frame, GfxTexture* texture, int32_t width, int32_t height, const GfxMatrix& transform,
                  const GfxRect& source, uint32_t argb);
// Records a line of text clipped to rect, its characters copied.
void RecordText(GfxFrame& frame, GfxFont* font, const char* text, const GfxRect& rect, uint32_t argb);

// The changed parts of the client area between two frames, in picture
// pixels of the client area: rectangles, or when they are too many, the
// squares of GfxDamageTile pixels they touch.
constexpr int32_t GfxDamageTile = 16;
constexpr int32_t GfxDamageColumns = (GfxFrameWidth + GfxDamageTile - 1) / GfxDamageTile;
constexpr int32_t GfxDamageRows = (GfxFrameHeight + GfxDamageTile - 1) / GfxDamageTile;
constexpr int32_t GfxDamageMaxRects = 64;
static_assert(GfxDamageColumns <= 64, "a row of squares is one 64-bit mask");

struct GfxDamage {
    // Each draw's bounds in the client area, for the frame on screen and
    // for the next one, by index: the next frame's serve as the shown
    // frame's after it is presented in parts, as they were measured at the
    // placement it stays shown at.
    GfxRect bounds[2][GfxFrameCommandCapacity];
    int32_t next;       // the next frame's bounds
    bool shownFiled;    // bounds[1 - next] are the frame on screen's
    // The next frame's draws: whether each must not be cut (1), may be (0)
    // or was not asked (-1), as only the draws that meet a change are.
    int8_t sensitive[GfxFrameCommandCapacity];
    // What to draw again: the changed rectangles, then the rectangles that
    // hold whole the draws that must not be cut (the changed ones hold
    // them too).
    int32_t rectCount;
    GfxRect rects[GfxDamageMaxRects];
    int32_t wholeCount;
    GfxRect wholes[GfxDamageMaxRects];
};

// What only the back end knows of a recorded draw: where it lands, in
// picture pixels of the client area, cut to the area (empty when it draws
// nothing there); and whether cutting it at a clip rectangle's edge could
// change the pixels it leaves inside.
struct GfxDrawMeasure {
    GfxRect (*bounds)(const void* user, const GfxFrame& frame, const GfxCommand& command);
    bool (*clipSensitive)(const void* user, const GfxCommand& command);
    const void* user;
};

// Finds what differs between the frame on screen and the next one.
void FindDamage(const GfxDrawMeasure& measure, const GfxFrame& shown, const GfxFrame& next, GfxDamage& damage);
// The next frame's draws' bounds, as the last FindDamage measured them.
inline const GfxRect* NextBounds(const GfxDamage& damage)
{
    return damage.bounds[damage.next];
}
// After a present: the next frame is on screen now, its bounds the shown
// frame's when it was presented in parts (FindDamage measured them),
// unknown when it was drawn whole.
void DamagePresented(GfxDamage& damage, bool inParts);
