// The graphics room's door for the SDL side of other rooms (the shell's
// view) and the back end's tests: the renderer a device draws with, and an
// overlay drawn with it over every real present.
#pragma once

#include <SDL.h>

#include "platform/gfx/gfx.h"
#include "platform/picture.h"

// The renderer the device draws with.
SDL_Renderer* GfxSdlRenderer(GfxDevice* device);

// Called on every real present, after the game's frame, with the clip reset
// to the whole window and the placement the frame was drawn at: the shell
// draws the menu bar, an open menu or the About box with it, mapping
// picture pixels to window pixels through the placement. Null draw removes
// the overlay.
void GfxSetOverlay(GfxDevice* device,
                   void (*draw)(SDL_Renderer* renderer, const PicturePlacement& placement, void* user),
                   void* user);
// Where the overlay draws as it shows now: rectangles of the window in
// picture pixels (the menu bar's rows included) that hold every pixel it
// draws, at most capacity of them, their count returned. With a reach, a
// present of parts of the frame that meet none of them leaves the overlay
// undrawn, as the window holds it already. Null reach: the overlay is
// drawn on every present.
void GfxSetOverlayReach(GfxDevice* device, int32_t (*reach)(GfxRect* rects, int32_t capacity, void* user));
