// The drawing operations the game uses, as free functions over opaque
// handles. One back end implements them, chosen at link time: SDL2 for the
// game and headless frames, a recording one for tests of the drawing code.
#pragma once

#include <cstdint>

struct GfxSystem;   // the graphics subsystem as a whole
struct GfxDevice;   // the target that frames are cleared, drawn and presented on
struct GfxTexture;  // an image in video memory
struct GfxFont;     // a font ready to draw one line of text
struct GfxSprite;   // the batch through which textures and text are drawn
struct GfxWindow;   // a window from platform/window/window.h; null means offscreen

struct GfxRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// A 2D scale-and-move transform: x' = x * m11 + dx, y' = y * m22 + dy.
struct GfxMatrix {
    float m11;
    float m22;
    float dx;
    float dy;
};

// Set-up and release. A creating call returns null on failure, and
// GfxLastError() then says what failed and why in one line.
GfxSystem* GfxCreateSystem();
// Draws into the window's client area, or offscreen at the client area's
// size when window is null.
GfxDevice* GfxCreateDevice(GfxSystem* system, GfxWindow* window);
// Reads an image file whatever its name's extension, scaled to width by
// height; texels equal to colorKey (ARGB) become fully transparent.
GfxTexture* GfxLoadTexture(GfxDevice* device, const char* path, int32_t width, int32_t height,
                           uint32_t colorKey);
// The rows of the texture, from its top, that its draws are meant to
// reach (all of them until this is called): the copies drawn from at
// larger scales hold only those, and a draw that reaches below them has
// the whole copy read first, so it draws what it would have drawn.
void GfxExpectRows(GfxTexture* texture, int32_t rows);
// That each draw from the texture reads a region within one cell of a
// grid of side by side texels from its top left (from its bottom right
// for a draw turned by half a turn): the copies then hold only the cells
// with a texel that is not wholly transparent, packed together; a draw
// across cells or from one not held has the copies read whole again first,
// so it draws what it would have drawn.
void GfxExpectCells(GfxTexture* texture, int32_t side);
GfxFont* GfxCreateFont(GfxDevice* device, int32_t height, int32_t weight, const char* face);
// Before there is a device: starts reading and decoding the image file, and
// finding the font's face, beside the calling thread, for GfxLoadTexture
// and GfxCreateFont with the same arguments to take up; what they then
// return, or the error they report, is the same as without.
void GfxPrepareTexture(const char* path, int32_t width, int32_t height, uint32_t colorKey);
void GfxPrepareFont(int32_t height, int32_t weight, const char* face);
GfxSprite* GfxCreateSprite(GfxDevice* device);
void GfxRelease(GfxSprite* sprite);
void GfxRelease(GfxFont* font);
void GfxRelease(GfxTexture* texture);
void GfxRelease(GfxDevice* device);
void GfxRelease(GfxSystem* system);
const char* GfxLastError();

// One frame.
void GfxClear(GfxDevice* device, uint32_t argb);
void GfxBeginScene(GfxDevice* device);
void GfxEndScene(GfxDevice* device);
// Opens an alpha-blended batch: everything drawn until GfxEndSprites lands
// in call order, later calls on top.
void GfxBeginSprites(GfxSprite* sprite);
void GfxEndSprites(GfxSprite* sprite);
void GfxSetTransform(GfxSprite* sprite, const GfxMatrix& transform);
// Draws the source region of the texture through the current transform, its
// texels modulated by argb. Parts of the region outside the texture draw
// nothing.
void GfxDrawRegion(GfxSprite* sprite, GfxTexture* texture, const GfxRect& source, uint32_t argb);
// Draws a zero-terminated line left-aligned at the rectangle's top-left,
// clipped to the rectangle, untransformed.
void GfxDrawText(GfxFont* font, GfxSprite* sprite, const char* text, const GfxRect& rect,
                 uint32_t argb);
void GfxPresent(GfxDevice* device);

// Writes the last presented frame as a PNG; false with GfxLastError() set
// when it cannot.
bool GfxWriteFrame(GfxDevice* device, const char* path);
