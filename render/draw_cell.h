// Drawing one tile-sheet cell, and the sheet's layout of codes and bands.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// Sheet bands: each holds one look of all 15 tile codes in two sheet rows.
constexpr int32_t BandResting = 0;
constexpr int32_t BandMarked = 2;
constexpr int32_t BandHover = 4;

// The side of a sheet cell: every draw reads one.
constexpr int32_t SheetCellSide = 64;

// The sheet's rows the board draws from: the two rows of every band, the
// hover band last. Below them the sheet holds nothing the game draws.
constexpr int32_t SheetRowsDrawn = (BandHover + 2) * 64;

// Source region of tile code (0 to 14, or -1 for an empty cell) in a band.
// Division and remainder truncate, so code -1 asks for left -64.
inline int32_t SheetLeft(int32_t code) { return (code % 10) * 64; }
inline int32_t SheetTop(int32_t code, int32_t band) { return (code / 10 + band) * 64; }

// The scale-about-a-centre-then-move transform: a point p maps to
// (p - centre) * scale + centre + translation.
GfxMatrix MatrixTransformation2D(float centreX, float centreY, float scale, float translateX,
                                 float translateY);
GfxMatrix MatrixIdentity();

// Draws the source region at (destX, destY), scaled uniformly about the
// region's centre; negative scales show it turned by half a turn. Leaves the
// sprite's transform at the identity.
void DrawCell(GfxTexture* const& texture, int32_t destX, int32_t destY, float scale,
              int32_t sourceLeft, int32_t sourceTop, int32_t sourceWidth, int32_t sourceHeight);

// DrawCell of a board cell's 64 by 64 region of the tile sheet.
void DrawSheetCell(int32_t destX, int32_t destY, float scale, int32_t code, int32_t band);
