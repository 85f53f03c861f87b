// The software renderer's own rasteriser over SDL's surfaces: blended
// copies and fills as SDL's software renderer makes them, leaving out what
// later draws cover, and the linear stretch SDL_SoftStretchLinear makes,
// byte for byte. Each has a vector path (SSE2) and a scalar one for a
// system without it; the tests hold both to SDL's pixels.
#pragma once

#include <SDL.h>

#include <cstdint>

// Whether a surface's pixels are 32 bits with red, green and blue a byte
// each where SDL's 32-bit formats with and without alpha put them: the
// targets and sources FillAround and BlendOwn draw as SDL does.
bool OwnPixelsFit(const SDL_Surface* surface);
// Blends the texels of source over the target at dest (the same size),
// cut to the source's image and to the clip: the pixels SDL's blended
// copy of an ARGB8888 texture, untinted, gives.
void BlendOwn(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* from, const SDL_Rect& source,
              const SDL_Rect& dest);
// Visits the rectangles that make up area less the covers, band by band
// from the top, left to right.
void ForEachUncovered(const SDL_Rect& area, const SDL_Rect* covers, int32_t coverCount,
                      void (*visit)(const SDL_Rect& rect, void* user), void* user);
// Fills area of the target, within the clip, with the colour as the
// target's format maps it (SDL_FillRect's pixels), but for the cores:
// rectangles that draws after the fill cover with opaque texels, where the
// fill could never be seen.
void FillAround(SDL_Surface* target, const SDL_Rect& clip, const SDL_Rect& area, uint32_t argb,
                const SDL_Rect* cores, int32_t coreCount);
// BlendOwn but for the covers: rectangles that later draws cover with
// opaque texels, where this copy could never be seen.
void BlendUncovered(SDL_Surface* target, const SDL_Rect& clip, const SDL_Surface* from, const SDL_Rect& source,
                    const SDL_Rect& dest, const SDL_Rect* covers, int32_t coverCount);
// Stretches the texels of source in from to the whole of to (the same
// 32-bit format), with linear filtering: SDL_SoftStretchLinear's pixels.
// False, with SDL's error set, when SDL refuses the stretch.
bool StretchLinear(const SDL_Surface* from, const SDL_Rect& source, SDL_Surface* to);
// Where a region of sourceWidth by sourceHeight texels stretched so to
// width by height is opaque for sure: the pixels all of whose samples lie
// in the opaque core (in the region's texels). Empty when there are none.
SDL_Rect StretchedCore(const SDL_Rect& core, int32_t sourceWidth, int32_t sourceHeight, int32_t width,
                       int32_t height);
