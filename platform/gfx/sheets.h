// The tile sheets of the SDL back end: a texture upright and half-turned,
// the larger sheets drawn from at larger picture scales, loaded when a
// scale first needs one and only the rows draws reach, and the sheet
// decoded on a thread of its own while the window opens
// (texture_sdl.cpp, prepare_sdl.cpp, prepare_web.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/record/record.h"

struct GfxDevice;

// The sheets drawn from at larger scales: "tile@2x.pdn" to "tile@4x.pdn"
// beside the sheet, 2 to 4 times its size.
constexpr int32_t GfxMaxSheetFactor = 4;

// A level held by cells (GfxExpectCells): the grid's cells that hold a
// texel not wholly transparent, each in a slot of the image, row by row.
// No slots: the level's image is laid out as the sheet is.
struct GfxCellPacking {
    std::vector<int32_t> slots;  // by cell of the grid, row by row: its slot, or -1
    int32_t side;                // of a cell, in the level's texels
    int32_t shiftX;              // cell i of a row covers texels i * side - shiftX on
    int32_t shiftY;
    int32_t gridColumns;
    int32_t slotColumns;  // slots a row of the image
};

// One resolution of a texture: the image at factor times its size, and its
// pixels for the software renderer's own stretching. A larger sheet may
// hold only the rows from its top that draws are meant to reach; with the
// software renderer, only the cells that hold something.
struct GfxTextureLevel {
    SDL_Texture* image;
    SDL_Surface* pixels;
    bool tried;    // a larger sheet: looked for already, found or not
    int32_t rows;  // the rows held, in the level's own texels, as laid out in the sheet
    GfxCellPacking packing;
};

// The texture, upright and turned by half a turn: a negative scale draws
// from the turned copy, so no draw needs a flipped copy made on the fly.
// Larger pictures draw from the larger sheets beside the file (upright
// only; a turned draw at a large scale scales the turned copy), loaded when
// a scale first needs one; only the one in use is kept.
struct GfxTexture {
    GfxDevice* device;
    int32_t width;   // in texels of the factor 1 image, which the game addresses
    int32_t height;
    uint32_t colorKey;
    int32_t expectedRows;  // of the factor 1 image: what GfxExpectRows said, else height
    int32_t cellSide;      // of the factor 1 image: what GfxExpectCells said; 0 for none
    bool packDue;          // the copies held before it are to be packed after the first present
    char path[4096];
    GfxTextureLevel upright[GfxMaxSheetFactor + 1];  // by factor; [1] always loaded
    GfxTextureLevel turned;                            // factor 1
};

// Reads the sheet at path and decodes it at width by height, keyed, with its
// half-turned copy; false with the error set, both null then. Any thread
// may call it.
bool DecodeSheetFile(const char* path, int32_t width, int32_t height, uint32_t colorKey, SDL_Surface*& upright,
                     SDL_Surface*& turned);
// The sheet GfxPrepareTexture decoded beside the main thread, waited for:
// false when none was prepared with these arguments (one prepared with
// others is let go); else true, with its two surfaces, or both null and
// the error it met set as the error line (prepare_sdl.cpp).
bool TakePreparedSheet(const char* path, int32_t width, int32_t height, uint32_t colorKey, SDL_Surface*& upright,
                       SDL_Surface*& turned);
// Waits for a sheet being prepared and lets it go, taken or not.
void LetGoPreparedSheet();

// The texture's image to draw at a picture scale, and the factor its
// texels are to the factor 1 image's; loads a larger sheet the first time
// a scale needs it.
GfxTextureLevel& TextureLevelFor(GfxTexture& texture, double scale, int32_t& factor);
// The level a recorded region is drawn from in a picture at that scale,
// the factor of its texels to the factor 1 image's and the region in the
// level's texels: the half-turned copy for a turned region, else
// TextureLevelFor's, read whole first when the region reaches below the
// rows it holds, and every level read again as the sheet is laid out when
// the region does not lie in one cell held.
GfxTextureLevel& LevelToDraw(GfxTexture& texture, const GfxCommand& command, double scale, int32_t& factor,
                             SDL_Rect& source);

