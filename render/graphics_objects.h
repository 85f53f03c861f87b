// The graphics objects the frame pass draws with, and their start-up and
// release.
#pragma once

#include "platform/graphics.h"

extern GfxSystem* g_d3d;
extern GfxDevice* g_device;
extern GfxTexture* g_tileSheet;
extern GfxFont* g_font;
extern GfxSprite* g_sprite;

// Starts reading what InitD3D loads without a window (the tile sheet, the
// HUD font's face) beside the main thread, for InitD3D to take up.
void PrepareGraphics();
// Creates the graphics objects for the window (null: offscreen), the board
// in between (after the tile sheet, before the font and the sprite batch).
// On failure releases what it made, the board too, and returns false;
// GfxLastError() says why.
bool InitD3D(GfxWindow* window);
// Releases the graphics objects in reverse order of need: sprite batch,
// font, tile sheet, device, graphics system.
void Cleanup();
