// The SDL2 back end's device and what its files share: the device behind
// the opaque handles of platform/graphics.h with its present, whole or in
// parts, the stretched regions it keeps, the window's own picture buffer,
// and the error line. Beside it in this room, the tile sheets (sheets.h)
// and the text atlas (text.h); the recorded frames and their damage
// (record/) and the rasteriser (raster/) are rooms of their own. Only
// platform/gfx/ includes it.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "platform/gfx/gfx_sdl.h"
#include "platform/gfx/raster/raster.h"
#include "platform/gfx/record/record.h"
#include "platform/gfx/sheets.h"
#include "platform/gfx/text.h"
#include "platform/graphics.h"
#include "platform/picture.h"

// A recorded rectangle as SDL takes one.
inline SDL_Rect SdlRect(const GfxFrameRect& rect)
{
    return SDL_Rect{rect.x, rect.y, rect.w, rect.h};
}
static_assert(GfxFlipHorizontal == SDL_FLIP_HORIZONTAL && GfxFlipVertical == SDL_FLIP_VERTICAL,
              "a recorded flip is SDL's");

// The largest scaled region the software renderer stretches itself; larger
// ones go through SDL's own scaling. A vanishing cell at 1.7 times its size
// in a 4.5 times picture (a 3840 by 2160 screen) still fits.
constexpr int32_t GfxScratchSide = 512;

// Everything besides the game's frame that decides what the window shows:
// a present is skipped only when the frame and all of this are unchanged.
struct GfxShellState {
    PicturePlacement placement;
    bool fullscreen;
    bool focused;
    int64_t exposures;
    uint64_t overlay;
};

// Enough for every cell of the sheet, upright and turned, at the sizes a
// picture scale gives them; the least recently used goes first beyond it.
constexpr int32_t GfxStretchedCapacity = 128;

// A region stretched into the device's scratch texture, which holds the
// stretches of the frames' other scaled draws side by side in rows until
// it is full, and then starts again from its top: a draw that several
// changed parts of a frame cut is stretched once.
struct GfxScratchRegion {
    const SDL_Surface* from;
    SDL_Rect source;
    SDL_Rect at;  // in the scratch texture; its size is the stretched size
};
constexpr int32_t GfxScratchRegions = 64;

// The opaque core of a region: a rectangle (in the region's texels) whose
// texels are all opaque, so that a copy of the region hides whatever lies
// below it there. Empty where the region's centre is not opaque.
struct GfxCore {
    const SDL_Surface* from;
    SDL_Rect source;
    SDL_Rect core;
};
constexpr int32_t GfxCoreCapacity = 128;

struct GfxStretchCache {
    int32_t count;
    int64_t uses;
    GfxStretched entries[GfxStretchedCapacity];
    int32_t coreCount;
    GfxCore cores[GfxCoreCapacity];
    int32_t scratchCount;
    int32_t rowLeft;    // where the next region goes in the scratch's last row
    int32_t rowTop;
    int32_t rowHeight;
    GfxScratchRegion scratch[GfxScratchRegions];
};

struct GfxSystem {};

struct GfxDevice {
    SDL_Renderer* renderer;
    SDL_Surface* target;  // the offscreen frame; null with a window
    GfxWindow* window;    // null offscreen
    bool software;        // the renderer is SDL's software one
    // Where the picture lies in the render target and at what scale. The
    // offscreen frame is the client area alone, at a whole scale.
    PicturePlacement placement;
    uint64_t overlayState;    // what the shell's overlay shows, as it says
    GfxShellState shownState;  // the window and the overlay at the last present
    GfxFrame* building;   // the frame being recorded
    GfxFrame* shown;      // the frame last presented
    bool hasShown;
    bool invalid;  // the next present draws even if the frame is the same
    int64_t presents;
    bool drawFailureTold;  // a failed copy or present has been reported
    void (*overlay)(SDL_Renderer*, const PicturePlacement&, void*);
    void* overlayUser;
    int32_t (*overlayReach)(GfxRect*, int32_t, void*);
    // The software renderer's own scaling allocates on every call; scaled
    // regions are stretched into this instead and copied from its texture.
    SDL_Texture* scratchTexture;  // GfxScratchSide square, streaming
    SDL_Surface* scratchPixels;   // over its texels (software renderer), else null
    // The frame last presented stays in the render target (the software
    // renderer's window surface, or the offscreen one), so a frame that
    // differs from it in places is drawn and presented only there.
    bool keepsFrame;
    GfxDamage* damage;
    GfxStretchCache* stretched;
    // The window's own picture buffer that the software renderer draws
    // into, where the window system offers one; null when SDL's window
    // surface is drawn into.
    SDL_Surface* windowPixels;
    // Where the buffer lies in the window, and the picture's placement in
    // the buffer: the window's own, moved by that much.
    int32_t pixelsLeft;
    int32_t pixelsTop;
    PicturePlacement pixelsPlacement;
    int64_t presentsInParts;
    // What the last present put on screen, in render target pixels.
    int32_t presentedCount;
    GfxRect presented[GfxDamageMaxRects];
};

struct GfxSprite {
    GfxDevice* device;
    GfxMatrix transform;
    bool open;  // between GfxBeginSprites and GfxEndSprites
};

// Sets the line GfxLastError() returns, printf style. Each thread has a
// line of its own.
void SetGfxError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The error line as it stands, to put back after an attempt whose failure
// is no failure of the game.
struct GfxErrorLine {
    char text[1024];
};
GfxErrorLine KeepGfxError();
void RestoreGfxError(const GfxErrorLine& kept);

// Writes the picture to path as a PNG: a regular file, or a new one, gets
// the whole picture or stays as it was; a symbolic link keeps pointing
// where it did, at the new picture; a device or a pipe is written into as
// it is. False with GfxLastError() set when it cannot.
bool SaveSurface(SDL_Surface* surface, const char* path);

// Draws a recorded frame into the render target (not presented) at the
// device's placement; leaves the clip at the whole target.
void DrawFrame(GfxDevice* device, const GfxFrame& frame);
// Draws the parts of a recorded frame that FindDamage found changed, each
// clipped to its rectangle, over the frame last drawn (not presented).
void DrawFrameParts(GfxDevice* device, const GfxFrame& frame, const GfxDamage& damage);
// A rectangle of the client area (picture pixels) in the render target's
// pixels.
SDL_Rect TargetRect(const PicturePlacement& placement, const SDL_Rect& client);
// Where a recorded draw lands, in picture pixels of the client area, cut
// to the area; empty when it draws nothing there.
GfxRect CommandBounds(const GfxDevice* device, const GfxFrame& frame, const GfxCommand& command);
// Whether cutting a draw at a clip rectangle's edge could change the
// pixels it leaves inside: SDL's own scaled copies start their stepping
// from the clipped edge. Copies at their size, and regions the back end
// stretches itself before copying them at their size, cut exactly.
bool ClipSensitive(const GfxDevice* device, const GfxCommand& command);
// The placement of the picture in the render target as it is now: from
// the window's size (in a buffer of the window's that covers only the
// picture, from the buffer's corner), or the offscreen frame's scale.
PicturePlacement CurrentPlacement(GfxDevice* device);
// The window and the overlay as they are now.
GfxShellState ShellState(GfxDevice* device);
// The texels of source in from, stretched (linear filtering, as
// SDL_SoftStretchLinear does it) to width by height, in a texture of that
// size; made the first time and kept. Null when it cannot be made.
const GfxStretched* StretchedRegion(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source,
                                    int32_t width, int32_t height);
// A surface over a streaming texture's own texels, where the software
// renderer keeps them; null where it cannot be had.
SDL_Surface* TexelsOf(GfxDevice* device, SDL_Texture* texture);
// The texels of source in from stretched to width by height (at most
// GfxScratchSide each) in the device's scratch texture: where they lie
// there, stretched now or found from a draw before. False when the
// texture cannot be written.
bool ScratchRegion(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                   int32_t height, SDL_Rect& at);
// The opaque core of the texels of source in from (see GfxCore), found the
// first time and kept until the pixels are forgotten.
SDL_Rect OpaqueCore(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source);
// Drops the stretched regions (and the opaque cores) of a level's pixels
// that are going away, or of all levels for null.
void ForgetStretched(GfxDevice* device, const SDL_Surface* from);
// The texels of source in from, stretched as StretchedRegion stretches
// them, into a texture of their own that the caller keeps: false when it
// cannot be made. ReleaseStretch lets it go, with the opaque cores found
// in it.
bool StretchOnce(GfxDevice* device, const SDL_Surface* from, const SDL_Rect& source, int32_t width,
                 int32_t height, GfxStretched& stretched);
void ReleaseStretch(GfxDevice* device, GfxStretched& stretched);

// A software renderer on the window's own picture buffer, which covers
// the window or only the picture in it; null where there is none (and
// SDL's renderer for the window is the way).
SDL_Renderer* CreateWindowPixelsRenderer(GfxDevice* device);
// Before a frame is drawn: the buffer the window system gives for it, for
// the window's size, once the window system has copied what was put from
// it; a new buffer, or one at another place in the window, makes the next
// present draw the whole frame.
void SyncWindowPixels(GfxDevice* device);
// Presents the whole render target, or rectangles of it (target pixels).
void PresentWhole(GfxDevice* device);
void PresentRects(GfxDevice* device, const SDL_Rect* rects, int32_t count);
// Gives the buffer back; after the renderer is destroyed.
void ReleaseWindowPixels(GfxDevice* device);

// The surface the software renderer draws into, when it is the game's own
// (the window's picture buffer, or the offscreen frame) and FillAround and
// BlendOwn may draw there; null otherwise.
SDL_Surface* OwnTarget(const GfxDevice* device);

// Sets a texture's colour and alpha modulation from an ARGB colour.
void SetTextureTint(SDL_Texture* texture, uint32_t argb);
// Copies one texel of the texture, untinted, to the target's corner and
// draws it: the software renderer makes its one-time blit set-up for the
// texture now rather than in the first frame that uses it. Whatever frame
// comes first covers the texel.
void WarmTexture(SDL_Renderer* renderer, SDL_Texture* texture);

// A copy to the window or a present that failed (result below 0): one
// line on standard error, the first time for the device, naming the call
// and SDL's reason; the game goes on. Offscreen, where every frame is
// checked where it is written, nothing is said.
void CheckDraw(GfxDevice* device, const char* call, int result);
