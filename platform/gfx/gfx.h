// What the graphics back end offers the shell (app/ and platform/) and its
// tests beyond platform/graphics.h: the offscreen scale, the overlay's
// state, forced and repeated presents, a count of presents, and the face a
// font was made from. Never included by board/ or render/. No SDL type
// shows here: the renderer and the overlay drawn with it are the SDL
// door's, gfx_sdl.h.
#pragma once

#include <cstdint>

#include "platform/fonts/fonts.h"
#include "platform/picture.h"

struct GfxDevice;
struct GfxFont;

// The scale, scaleNum / scaleDen from 1 to 4, of offscreen devices created
// from now on: their frame is the client area at that many times its size,
// mapped as a window of that scale maps it.
void GfxSetOffscreenScale(int32_t scaleNum, int32_t scaleDen = 1);

// GfxPresent skips the clear, the drawing and the present when the frame is
// the same as the one last presented and nothing else the window shows has
// changed: the picture's scale and place, fullscreen, focus, an expose, and
// the overlay's state, which the shell sets here whenever what its overlay
// draws changes (any value that differs for different pictures).
void GfxSetOverlayState(GfxDevice* device, uint64_t state);
// Makes the next GfxPresent draw and present in any case: for measuring
// and testing the drawing itself.
void GfxInvalidate(GfxDevice* device);

// Draws the last presented game frame again, then the overlay, and presents:
// for when the shell's picture changed while no tick runs.
void GfxRedraw(GfxDevice* device);

// How many times the device has really presented (skipped presents do not
// count), and how many of those drew and presented only the parts of the
// frame that changed.
int64_t GfxPresentedFrames(GfxDevice* device);
int64_t GfxPresentedInParts(GfxDevice* device);
// The rectangles the last real present put on screen, in the render
// target's pixels (the whole target after a present of the whole frame):
// up to capacity of them into rects; how many.
int32_t GfxLastPresented(GfxDevice* device, GfxRect* rects, int32_t capacity);

// The face, the point size and the SDL_ttf style a font's glyphs were
// rendered with; file stays valid as long as the font (OpenFace opens it).
struct GfxFontFace {
    const FontFace* file;
    int32_t pointSize;
    int32_t style;
};
GfxFontFace GfxFontFaceOf(GfxFont* font);
