// Loading the tile sheet: the file read whatever its name says, the image
// format found from its content, the colour-keyed texels made transparent,
// the image scaled to the size asked for, and an upright and a half-turned
// texture made from it, held whole or by the cells that hold something,
// the cells drawn only at their own size in the picture held stretched to
// it. Every refusal names the file and the reason.
#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/files/files.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/graphics.h"
#include "platform/heap/heap.h"
#include "platform/image/image.h"

namespace {

// The sheet is drawn at 640 by 480. A file or image far larger than any
// sheet is refused before it is decoded: it is not one, and decoding it
// could take the whole memory.
constexpr int64_t MaxFileBytes = 64 * 1024 * 1024;
constexpr int32_t MaxImageSide = 4096;

char g_where[4096];

// "'tile.pdn' from /home/u/games" for a relative path, the path alone else.
const char* Where(const char* path)
{
    const std::string directory = IsAbsolutePath(path) ? "" : WorkingFolder();
    if (directory.empty()) {
        SDL_snprintf(g_where, sizeof g_where, "'%s'", path);
    } else {
        SDL_snprintf(g_where, sizeof g_where, "'%s' from %s", path, directory.c_str());
    }
    return g_where;
}

void Refuse(const char* path, const char* reason)
{
    SetGfxError("cannot load tile sheet %s: %s", Where(path), reason);
}

// Reads the sheet whole, or refuses it with the reason.
bool ReadSheet(const char* path, std::vector<unsigned char>& bytes)
{
    const FileRead read = ReadWholeFile(path, MaxFileBytes, bytes);
    switch (read.status) {
    case FileReadStatus::Read:
        break;
    case FileReadStatus::Missing:
    case FileReadStatus::Failed:
        Refuse(path, std::strerror(read.error));
        return false;
    case FileReadStatus::NotRegular:
        Refuse(path, read.directory ? std::strerror(EISDIR) : "not a regular file");
        return false;
    case FileReadStatus::TooLarge: {
        char reason[128];
        SDL_snprintf(reason, sizeof reason, "the file is %lld bytes, larger than any tile sheet",
                     static_cast<long long>(read.size));
        Refuse(path, reason);
        return false;
    }
    case FileReadStatus::Shrank:
        Refuse(path, "the file shrank while it was read");
        return false;
    }
    if (read.size == 0) {
        Refuse(path, "the file is empty");
        return false;
    }
    // What a file that grew while it was read added is not part of it.
    bytes.resize(static_cast<size_t>(read.size));
    return true;
}

bool TooLarge(const char* path, int64_t width, int64_t height)
{
    if (width <= MaxImageSide && height <= MaxImageSide) return false;
    char reason[160];
    SDL_snprintf(reason, sizeof reason, "the image is %lld by %lld pixels, larger than the %d by %d a tile sheet may be",
                 static_cast<long long>(width), static_cast<long long>(height), MaxImageSide, MaxImageSide);
    Refuse(path, reason);
    return true;
}

uint32_t& Texel(SDL_Surface* surface, int32_t x, int32_t y)
{
    return reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                       static_cast<ptrdiff_t>(y) * surface->pitch)[x];
}

// Texels equal to the key become fully transparent. Their colour is taken
// from their visible neighbours, so that filtering at a tile's edge blends
// towards the tile's own colour and not towards black.
void ApplyColorKey(SDL_Surface* image, uint32_t colorKey)
{
    const int32_t w = image->w;
    const int32_t h = image->h;
    std::vector<unsigned char> keyed(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (Texel(image, x, y) == colorKey) {
                keyed[static_cast<size_t>(y) * w + x] = 1;
                Texel(image, x, y) = 0;
            }
        }
    }
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            if (keyed[static_cast<size_t>(y) * w + x] == 0) continue;
            uint32_t red = 0, green = 0, blue = 0, count = 0;
            for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
                for (int32_t nx = x - 1; nx <= x + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const uint32_t texel = Texel(image, nx, ny);
                    if (keyed[static_cast<size_t>(ny) * w + nx] != 0 || (texel >> 24) == 0) continue;
                    red += (texel >> 16) & 0xFF;
                    green += (texel >> 8) & 0xFF;
                    blue += texel & 0xFF;
                    ++count;
                }
            }
            if (count > 0) {
                Texel(image, x, y) = ((red / count) << 16) | ((green / count) << 8) | (blue / count);
            }
        }
    }
}

SDL_Surface* TurnedCopy(SDL_Surface* image)
{
    SDL_Surface* turned = SDL_CreateRGBSurfaceWithFormat(0, image->w, image->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (turned == nullptr) return nullptr;
    for (int32_t y = 0; y < image->h; ++y) {
        for (int32_t x = 0; x < image->w; ++x) {
            Texel(turned, image->w - 1 - x, image->h - 1 - y) = Texel(image, x, y);
        }
    }
    return turned;
}

SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* pixels)
{
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    if (texture == nullptr) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

// The decoded image in ARGB8888 at width by height, keyed; null with the
// error set. An image of another size is scaled to it, or refused when
// scaleToSize is false.
SDL_Surface* DecodeSheet(const char* path, const std::vector<unsigned char>& bytes, int32_t width,
                         int32_t height, uint32_t colorKey, bool scaleToSize)
{
    // The size the header states is checked before anything is decoded;
    // formats whose size cannot be told first are not read at all.
    const ImageFormat format = ImageFormatOf(bytes.data(), bytes.size());
    char reason[512];
    if (format == ImageFormat::Unknown) {
        Refuse(path, "not an image in a format the game reads (PNG, JPEG, BMP or GIF)");
        return nullptr;
    }
    int64_t claimedWidth = 0;
    int64_t claimedHeight = 0;
    const char* damage = "";
    if (!ImageHeaderSize(format, bytes.data(), bytes.size(), claimedWidth, claimedHeight, damage)) {
        SDL_snprintf(reason, sizeof reason, "a damaged %s (%s)", ImageFormatName(format), damage);
        Refuse(path, reason);
        return nullptr;
    }
    if (TooLarge(path, claimedWidth, claimedHeight)) return nullptr;
    SDL_Surface* decoded = nullptr;
    if (format == ImageFormat::Png) {
        char why[256] = "";
        decoded = DecodePng(bytes.data(), bytes.size(), MaxImageSide, why, sizeof why);
        SDL_snprintf(reason, sizeof reason, "a damaged PNG (%s)", why);
    } else {
        // Each format's own reader: SDL_image's general one would take any
        // format it knows that the content happens to match.
        // An error left from before (an icon that was not found) is not
        // this image's.
        SDL_ClearError();
        SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        if (stream != nullptr) {
            decoded = format == ImageFormat::Jpeg  ? IMG_LoadJPG_RW(stream)
                      : format == ImageFormat::Bmp ? SDL_LoadBMP_RW(stream, 0)
                                                   : IMG_LoadGIF_RW(stream);
            SDL_RWclose(stream);
        }
        const char* why = SDL_GetError();
        SDL_snprintf(reason, sizeof reason, "a damaged %s (%s)", ImageFormatName(format),
                     why[0] != '\0' ? why : "its reader found no picture in it");
    }
    if (decoded == nullptr) {
        Refuse(path, reason);
        return nullptr;
    }
    if (TooLarge(path, decoded->w, decoded->h)) {
        SDL_FreeSurface(decoded);
        return nullptr;
    }
    // A PNG comes decoded in the texels' own format: no second copy of it.
    SDL_Surface* image = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        image = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
    }
    if (image == nullptr) {
        Refuse(path, SDL_GetError());
        return nullptr;
    }
    // The key is applied before scaling, so filtering cannot hide a keyed
    // texel by blending it with its neighbours.
    ApplyColorKey(image, colorKey);
    if (image->w == width && image->h == height) return image;
    if (!scaleToSize) {
        Refuse(path, "the image is not of the size asked for");
        SDL_FreeSurface(image);
        return nullptr;
    }
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (scaled == nullptr || SDL_SoftStretchLinear(image, nullptr, scaled, nullptr) != 0) {
        Refuse(path, SDL_GetError());
        SDL_FreeSurface(scaled);
        SDL_FreeSurface(image);
        return nullptr;
    }
    SDL_FreeSurface(image);
    return scaled;
}

// The name of the sheet drawn at factor times the size: "tile@2x.pdn"
// beside "tile.pdn".
void LargerSheetPath(const char* path, int32_t factor, char* out, size_t size)
{
    const char* slash = std::strrchr(path, '/');
    const char* dot = std::strrchr(slash != nullptr ? slash + 1 : path, '.');
    const size_t stem = dot != nullptr ? static_cast<size_t>(dot - path) : std::strlen(path);
    SDL_snprintf(out, size, "%.*s@%dx%s", static_cast<int>(stem), path, factor, dot != nullptr ? dot : "");
}

// The software renderer's texture holds its texels in memory the back end
// can read: the image goes into a texture of its own format, and the
// level's pixels become those of the texture, so a sheet is held once and
// not twice. Null when that cannot be done; the image stays as it was.
SDL_Surface* IntoSharedTexture(GfxDevice* device, SDL_Surface* image, SDL_Texture*& texture)
{
    texture = SDL_CreateTexture(device->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, image->w,
                                image->h);
    if (texture == nullptr) return nullptr;
    SDL_Surface* shared = TexelsOf(device, texture);
    if (shared == nullptr) {
        SDL_DestroyTexture(texture);
        texture = nullptr;
        return nullptr;
    }
    for (int32_t y = 0; y < image->h; ++y) {
        std::memcpy(static_cast<unsigned char*>(shared->pixels) + static_cast<ptrdiff_t>(y) * shared->pitch,
                    static_cast<const unsigned char*>(image->pixels) + static_cast<ptrdiff_t>(y) * image->pitch,
                    static_cast<size_t>(image->w) * 4);
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return shared;
}

// The image's rows from its top, in a surface of their own; the image is
// freed. The image itself when it has no more rows or the copy cannot be
// made.
SDL_Surface* TopRows(SDL_Surface* image, int32_t rows)
{
    if (rows >= image->h) return image;
    SDL_Surface* top = SDL_CreateRGBSurfaceWithFormat(0, image->w, rows, 32, SDL_PIXELFORMAT_ARGB8888);
    if (top == nullptr) return image;
    for (int32_t y = 0; y < rows; ++y) {
        std::memcpy(static_cast<unsigned char*>(top->pixels) + static_cast<ptrdiff_t>(y) * top->pitch,
                    static_cast<const unsigned char*>(image->pixels) + static_cast<ptrdiff_t>(y) * image->pitch,
                    static_cast<size_t>(image->w) * 4);
    }
    SDL_FreeSurface(image);
    return top;
}

// Takes the pixels into the level, also when the texture cannot be made.
bool MakeLevel(GfxDevice* device, SDL_Surface* pixels, GfxTextureLevel& level)
{
    level.pixels = pixels;
    level.image = nullptr;
    level.rows = 0;
    if (pixels == nullptr) return false;
    level.rows = pixels->h;
    if (device->software && pixels->format->format == SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* shared = IntoSharedTexture(device, pixels, level.image);
        if (shared != nullptr) {
            SDL_FreeSurface(pixels);
            level.pixels = shared;
        }
    }
    if (level.image == nullptr) level.image = MakeTexture(device->renderer, pixels);
    if (level.image == nullptr) return false;
    WarmTexture(device->renderer, level.image);
    return true;
}

void ReleaseLevel(GfxDevice* device, GfxTextureLevel& level)
{
    for (GfxStretched& cell : level.stretched) ReleaseStretch(device, cell);
    level.stretched.clear();
    if (level.pixels != nullptr) ForgetStretched(device, level.pixels);
    // A surface over the texture's texels leaves them to the texture.
    if (level.pixels != nullptr) SDL_FreeSurface(level.pixels);
    if (level.image != nullptr) SDL_DestroyTexture(level.image);
    level.image = nullptr;
    level.pixels = nullptr;
    level.rows = 0;
    level.packing = GfxCellPacking{};
}

// Where a cell's texels lie in the image, cut to it.
struct CellSpan {
    int32_t left, top, right, bottom;
};

CellSpan SpanOf(const SDL_Surface* image, int32_t side, int32_t shiftX, int32_t shiftY, int32_t column, int32_t row)
{
    const int32_t left = column * side - shiftX;
    const int32_t top = row * side - shiftY;
    return CellSpan{left > 0 ? left : 0, top > 0 ? top : 0, left + side < image->w ? left + side : image->w,
                    top + side < image->h ? top + side : image->h};
}

bool HoldsTexels(const SDL_Surface* image, const CellSpan& span)
{
    for (int32_t y = span.top; y < span.bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(image->pixels) +
                                                            static_cast<ptrdiff_t>(y) * image->pitch);
        for (int32_t x = span.left; x < span.right; ++x) {
            if ((row[x] >> 24) != 0) return true;
        }
    }
    return false;
}

// The cells of the image on a grid of side (cell i of a row covering the
// texels from i * side - shiftX on) that hold a texel not wholly
// transparent, copied into a new image, a slot each, in the squarest
// arrangement of the fewest slots; the rest of a slot stays empty. A cell
// given a slot below 0 in apart (by cell of the grid, row by row) takes
// that one and stays out of the image (GfxNoSlot: left out). Null when
// every cell holds something, when none is copied, or when the new image
// cannot be made; packing says nothing then.
SDL_Surface* PackCells(const SDL_Surface* image, int32_t side, int32_t shiftX, int32_t shiftY,
                       const std::vector<int32_t>& apart, GfxCellPacking& packing)
{
    packing = GfxCellPacking{};
    if (side < 2 || image->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    const int32_t columns = (image->w + shiftX + side - 1) / side;
    const int32_t rows = (image->h + shiftY + side - 1) / side;
    std::vector<int32_t> slots(static_cast<size_t>(columns) * static_cast<size_t>(rows), GfxNoSlot);
    int32_t held = 0;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const size_t cell = static_cast<size_t>(row) * columns + column;
            if (cell < apart.size() && apart[cell] < 0) {
                slots[cell] = apart[cell];
            } else if (HoldsTexels(image, SpanOf(image, side, shiftX, shiftY, column, row))) {
                slots[cell] = held++;
            }
        }
    }
    if (held == 0 || held == columns * rows) return nullptr;
    int32_t slotColumns = held;
    int32_t slotRows = 1;
    for (int32_t c = 1; c <= held; ++c) {
        const int32_t r = (held + c - 1) / c;
        const int32_t longer = c > r ? c : r;
        const int32_t bestLonger = slotColumns > slotRows ? slotColumns : slotRows;
        if (c * r < slotColumns * slotRows || (c * r == slotColumns * slotRows && longer < bestLonger)) {
            slotColumns = c;
            slotRows = r;
        }
    }
    SDL_Surface* packed =
        SDL_CreateRGBSurfaceWithFormat(0, slotColumns * side, slotRows * side, 32, SDL_PIXELFORMAT_ARGB8888);
    if (packed == nullptr) return nullptr;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const int32_t slot = slots[static_cast<size_t>(row) * columns + column];
            if (slot < 0) continue;
            const CellSpan span = SpanOf(image, side, shiftX, shiftY, column, row);
            // A texel keeps its place within its cell.
            const int32_t left = (slot % slotColumns) * side + span.left + shiftX - column * side;
            const int32_t top = (slot / slotColumns) * side + span.top + shiftY - row * side;
            for (int32_t y = span.top; y < span.bottom; ++y) {
                std::memcpy(static_cast<unsigned char*>(packed->pixels) +
                                static_cast<ptrdiff_t>(top + y - span.top) * packed->pitch +
                                static_cast<ptrdiff_t>(left) * 4,
                            static_cast<const unsigned char*>(image->pixels) +
                                static_cast<ptrdiff_t>(y) * image->pitch + static_cast<ptrdiff_t>(span.left) * 4,
                            static_cast<size_t>(span.right - span.left) * 4);
            }
        }
    }
    packing.slots = std::move(slots);
    packing.side = side;
    packing.shiftX = shiftX;
    packing.shiftY = shiftY;
    packing.gridColumns = columns;
    packing.slotColumns = slotColumns;
    return packed;
}

// Where a level holds a region given in the texels of the sheet's layout.
enum class Placed {
    InImage,    // the region, moved to where the image holds it
    Stretched,  // in a cell held only stretched, the level's cell k
    NotHeld,    // not within one cell the level holds
};

Placed PlaceRegion(const GfxCellPacking& packing, SDL_Rect& region, int32_t& k)
{
    if (packing.slots.empty()) return Placed::InImage;
    if (region.x < 0 || region.y < 0 || region.w < 1 || region.h < 1) return Placed::NotHeld;
    const int32_t column = (region.x + packing.shiftX) / packing.side;
    const int32_t row = (region.y + packing.shiftY) / packing.side;
    const int32_t gridRows = static_cast<int32_t>(packing.slots.size()) / packing.gridColumns;
    if ((region.x + region.w - 1 + packing.shiftX) / packing.side != column ||
        (region.y + region.h - 1 + packing.shiftY) / packing.side != row || column >= packing.gridColumns ||
        row >= gridRows) {
        return Placed::NotHeld;
    }
    const int32_t slot = packing.slots[static_cast<size_t>(row) * packing.gridColumns + column];
    if (slot <= GfxStretchedSlot) {
        k = GfxStretchedSlot - slot;
        return Placed::Stretched;
    }
    if (slot < 0) return Placed::NotHeld;
    region.x = (slot % packing.slotColumns) * packing.side + region.x + packing.shiftX - column * packing.side;
    region.y = (slot / packing.slotColumns) * packing.side + region.y + packing.shiftY - row * packing.side;
    return Placed::InImage;
}

// Where the half-turned copy's cells begin: its grid runs from the image's
// bottom right, where the upright one's top left went.
int32_t TurnedShift(int32_t extent, int32_t side)
{
    return (side - extent % side) % side;
}

// The side in the picture, in target pixels, of a cell drawn at its own
// size at the device's scale: when it is the same wherever the cell is
// drawn and less than the cell's in a level of factor (whose draws then
// stretch it); else 0.
int32_t OwnSizeSide(const GfxTexture& texture, int32_t factor)
{
    const PicturePlacement& p = texture.device->placement;
    const int64_t scaled = static_cast<int64_t>(texture.cellSide) * p.scaleNum;
    if (texture.ownSize.empty() || factor < 1 || p.scaleDen < 1 || scaled % p.scaleDen != 0) return 0;
    const int64_t side = scaled / p.scaleDen;
    return side < static_cast<int64_t>(texture.cellSide) * factor && side <= GfxScratchSide
               ? static_cast<int32_t>(side)
               : 0;
}

// Whether a draw is of one whole cell, upright, at its own size in the
// picture: what GfxExpectOwnSize promises.
bool AtOwnSize(const GfxCommand& command, int32_t cellSide)
{
    return command.turned == 0 && command.flip == 0 && command.source.w == cellSide &&
           command.source.h == cellSide && command.dest.w == command.source.w && command.dest.h == command.source.h;
}

bool InOwnSizeArea(const GfxTexture& texture, const SDL_Rect& cell)
{
    for (const SDL_Rect& area : texture.ownSize) {
        if (cell.x >= area.x && cell.y >= area.y && cell.x + cell.w <= area.x + area.w &&
            cell.y + cell.h <= area.y + area.h) {
            return true;
        }
    }
    return false;
}

// In PackCells' apart: the cell goes into the image if it holds texels.
constexpr int32_t PackedSlot = 0;
static_assert(GfxNoSlot < PackedSlot && GfxStretchedSlot < PackedSlot, "cells apart have slots below 0");

// The cells of a level's image that PackCells is to leave out, those that
// hold texels in the areas drawn only at their own size: in an upright
// level (factor 1 and up) each stretched to its size in the picture, into
// stretched; in the half-turned copy (factor 0), which no such draw
// reads, none. Nothing is left out of an upright level where OwnSizeSide
// is 0, nor when a stretch cannot be made.
std::vector<int32_t> CellsApart(GfxTexture& texture, const SDL_Surface* image, int32_t factor, int32_t side,
                                int32_t shiftX, int32_t shiftY, std::vector<GfxStretched>& stretched)
{
    std::vector<int32_t> apart;
    stretched.clear();
    const int32_t to = factor > 0 ? OwnSizeSide(texture, factor) : 0;
    if (texture.ownSize.empty() || (factor > 0 && to == 0) || texture.cellSide < 2) return apart;
    const int32_t scale = factor > 0 ? factor : 1;
    const int32_t columns = (image->w + shiftX + side - 1) / side;
    const int32_t rows = (image->h + shiftY + side - 1) / side;
    apart.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), PackedSlot);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const CellSpan span = SpanOf(image, side, shiftX, shiftY, column, row);
            if (span.right - span.left != side || span.bottom - span.top != side) continue;
            // The cell in the upright first sheet's texels.
            const SDL_Rect cell = factor > 0 ? SDL_Rect{span.left / scale, span.top / scale, side / scale, side / scale}
                                             : SDL_Rect{texture.width - span.right, texture.height - span.bottom,
                                                        side, side};
            if (!InOwnSizeArea(texture, cell) || !HoldsTexels(image, span)) continue;
            int32_t slot = GfxNoSlot;
            if (factor > 0) {
                GfxStretched made{};
                if (!StretchOnce(texture.device, image, SDL_Rect{span.left, span.top, side, side}, to, to, made)) {
                    for (GfxStretched& each : stretched) ReleaseStretch(texture.device, each);
                    stretched.clear();
                    apart.clear();
                    return apart;
                }
                // The image it came from is let go.
                made.from = nullptr;
                slot = GfxStretchedSlot - static_cast<int32_t>(stretched.size());
                stretched.push_back(made);
            }
            apart[static_cast<size_t>(row) * columns + column] = slot;
        }
    }
    return apart;
}

void ReleaseStretched(GfxDevice* device, std::vector<GfxStretched>& stretched)
{
    for (GfxStretched& each : stretched) ReleaseStretch(device, each);
    stretched.clear();
}

// Takes the image into the level (of factor, upright), by its cells when
// the texture's draws read one cell each and the software renderer draws
// (another renderer's filtering may read past a region's edge, into a
// neighbour that packing changed), and the cells drawn only at their own
// size apart. The level's rows stay those of the sheet's layout.
bool HoldLevel(GfxTexture& texture, SDL_Surface* image, GfxTextureLevel& level, int32_t factor)
{
    const int32_t rows = image->h;
    GfxCellPacking packing{};
    std::vector<GfxStretched> stretched;
    if (texture.cellSide > 0 && texture.device->software) {
        const int32_t side = texture.cellSide * factor;
        const std::vector<int32_t> apart = CellsApart(texture, image, factor, side, 0, 0, stretched);
        SDL_Surface* packed = PackCells(image, side, 0, 0, apart, packing);
        if (packed != nullptr) {
            SDL_FreeSurface(image);
            image = packed;
        } else {
            ReleaseStretched(texture.device, stretched);
        }
    }
    const bool made = MakeLevel(texture.device, image, level);
    level.rows = rows;
    level.packing = std::move(packing);
    level.stretched = std::move(stretched);
    return made;
}

// A level (of factor, or the half-turned copy for 0) held as the sheet is
// laid out, held again by its cells; left as it was when that cannot be
// done.
void RepackLevel(GfxTexture& texture, GfxTextureLevel& level, int32_t factor, int32_t side, int32_t shiftX,
                 int32_t shiftY)
{
    if (level.pixels == nullptr || !level.packing.slots.empty()) return;
    std::vector<GfxStretched> stretched;
    const std::vector<int32_t> apart = CellsApart(texture, level.pixels, factor, side, shiftX, shiftY, stretched);
    GfxCellPacking packing{};
    SDL_Surface* packed = PackCells(level.pixels, side, shiftX, shiftY, apart, packing);
    GfxTextureLevel fresh{};
    if (packed == nullptr || !MakeLevel(texture.device, packed, fresh)) {
        ReleaseLevel(texture.device, fresh);
        ReleaseStretched(texture.device, stretched);
        return;
    }
    fresh.tried = level.tried;
    fresh.rows = level.rows;
    fresh.packing = std::move(packing);
    fresh.stretched = std::move(stretched);
    ReleaseLevel(texture.device, level);
    level = std::move(fresh);
}

// Loads the sheet at factor times the size if it lies beside the first one
// at exactly that size; anything else there is passed over, and the
// scale is drawn from another sheet. Only the rows draws are meant to
// reach are held, unless whole: the decoded image is keyed whole first,
// so the rows held have the texels of the whole sheet's.
void LoadLevel(GfxTexture& texture, int32_t factor, bool whole)
{
    GfxTextureLevel& level = texture.upright[factor];
    level.tried = true;
    char path[sizeof texture.path + 8];
    LargerSheetPath(texture.path, factor, path, sizeof path);
    if (!Readable(path)) return;
    // The sheet held so far goes first, so that it does not sit beside this
    // one's decoded image: only one is kept in any case, and the first is
    // read again from its file should this one be refused.
    for (int32_t f = 1; f <= GfxMaxSheetFactor; ++f) {
        if (f != factor && texture.upright[f].image != nullptr) {
            ReleaseLevel(texture.device, texture.upright[f]);
            texture.upright[f].tried = false;
        }
    }
    // A refusal here is no failure of the game; the error line stays as it was.
    const GfxErrorLine kept = KeepGfxError();
    std::vector<unsigned char> bytes;
    SDL_Surface* image = nullptr;
    if (ReadSheet(path, bytes)) {
        image = DecodeSheet(path, bytes, texture.width * factor, texture.height * factor, texture.colorKey,
                            false);
    }
    // The file's bytes are of no more use.
    std::vector<unsigned char>().swap(bytes);
    if (image != nullptr && !whole) image = TopRows(image, texture.expectedRows * factor);
    if (image != nullptr && !HoldLevel(texture, image, level, factor)) {
        ReleaseLevel(texture.device, level);
    }
    RestoreGfxError(kept);
}

// Reads the first sheet again, as GfxLoadTexture read it; a failure leaves
// the level empty (its draws then draw nothing) and the error line as it was.
void LoadFirstLevel(GfxTexture& texture)
{
    GfxTextureLevel& level = texture.upright[1];
    level.tried = true;
    const GfxErrorLine kept = KeepGfxError();
    std::vector<unsigned char> bytes;
    SDL_Surface* image = nullptr;
    if (ReadSheet(texture.path, bytes)) {
        image = DecodeSheet(texture.path, bytes, texture.width, texture.height, texture.colorKey, true);
    }
    if (image != nullptr && !HoldLevel(texture, image, level, 1)) {
        ReleaseLevel(texture.device, level);
    }
    RestoreGfxError(kept);
}

// An upright level read again from its file, as much of it as it held,
// its cells apart as they are to be now.
void ReadLevelAgain(GfxTexture& texture, GfxTextureLevel& level, int32_t factor)
{
    const bool whole = level.rows >= texture.height * factor;
    ReleaseLevel(texture.device, level);
    if (factor == 1) {
        LoadFirstLevel(texture);
    } else {
        LoadLevel(texture, factor, whole);
    }
    GiveBackFreedMemory();
}

// The levels held as laid out, held again by their cells.
void PackHeldLevels(GfxTexture& texture)
{
    texture.packDue = false;
    if (texture.cellSide < 2) return;
    const int32_t side = texture.cellSide;
    for (int32_t f = 1; f <= GfxMaxSheetFactor; ++f) RepackLevel(texture, texture.upright[f], f, side * f, 0, 0);
    RepackLevel(texture, texture.turned, 0, side, TurnedShift(texture.width, side),
                TurnedShift(texture.height, side));
    GiveBackFreedMemory();
}

// A draw the packing cannot serve: packing ends for the texture, and the
// levels held packed are read again from their files as laid out; one
// that cannot be is left empty, and its draws draw nothing.
void UnpackLevels(GfxTexture& texture)
{
    texture.cellSide = 0;
    texture.packDue = false;
    for (int32_t f = 2; f <= GfxMaxSheetFactor; ++f) {
        GfxTextureLevel& level = texture.upright[f];
        if (level.image == nullptr || level.packing.slots.empty()) continue;
        const bool whole = level.rows >= texture.height * f;
        ReleaseLevel(texture.device, level);
        LoadLevel(texture, f, whole);
    }
    GfxTextureLevel& first = texture.upright[1];
    if (!first.packing.slots.empty() || !texture.turned.packing.slots.empty()) {
        const bool held = first.image != nullptr;
        if (held) ReleaseLevel(texture.device, first);
        ReleaseLevel(texture.device, texture.turned);
        const GfxErrorLine kept = KeepGfxError();
        SDL_Surface* upright = nullptr;
        SDL_Surface* turned = nullptr;
        if (DecodeSheetFile(texture.path, texture.width, texture.height, texture.colorKey, upright, turned)) {
            if (held) {
                if (!MakeLevel(texture.device, upright, first)) ReleaseLevel(texture.device, first);
            } else {
                SDL_FreeSurface(upright);
            }
            if (!MakeLevel(texture.device, turned, texture.turned)) ReleaseLevel(texture.device, texture.turned);
        }
        RestoreGfxError(kept);
    }
    GiveBackFreedMemory();
}

}  // namespace

GfxTextureLevel& TextureLevelFor(GfxTexture& texture, double scale, int32_t& factor)
{
    // The smallest sheet at least as large as the picture; without it the
    // next larger one, else the largest smaller one.
    int32_t wanted = 1;
    while (wanted < GfxMaxSheetFactor && wanted < scale - 1e-9) ++wanted;
    bool loaded = false;
    auto available = [&texture, &loaded](int32_t f) {
        if (!texture.upright[f].tried) {
            LoadLevel(texture, f, false);
            loaded = true;
        }
        return texture.upright[f].image != nullptr;
    };
    int32_t chosen = 1;
    for (int32_t f = wanted; f > 1 && f <= GfxMaxSheetFactor && chosen == 1; ++f) {
        if (available(f)) chosen = f;
    }
    for (int32_t f = wanted - 1; f > 1 && chosen == 1; --f) {
        if (available(f)) chosen = f;
    }
    // Only the sheet in use is kept (and the first one's half-turned copy,
    // which turned draws read at every scale); a larger sheet that was not
    // there is not looked for again. The first sheet is read again from its
    // file when a scale needs it once more.
    bool changed = false;
    for (int32_t f = 1; f <= GfxMaxSheetFactor; ++f) {
        if (f != chosen && texture.upright[f].image != nullptr) {
            ReleaseLevel(texture.device, texture.upright[f]);
            texture.upright[f].tried = false;
            changed = true;
        }
    }
    if (chosen == 1 && texture.upright[1].image == nullptr && !texture.upright[1].tried) {
        LoadFirstLevel(texture);
        changed = true;
    }
    // The decoded copies and the texels let go stay in the heap otherwise.
    if (changed || loaded) GiveBackFreedMemory();
    factor = chosen;
    return texture.upright[chosen];
}

GfxTextureLevel& LevelToDraw(GfxTexture& texture, const GfxCommand& command, double scale, int32_t& factor,
                             SDL_Rect& source, const GfxStretched** held)
{
    if (held != nullptr) *held = nullptr;
    factor = 1;
    GfxTextureLevel* level = &texture.turned;
    if (command.turned == 0) {
        level = &TextureLevelFor(texture, scale, factor);
        if (level->image != nullptr && (command.source.y + command.source.h) * factor > level->rows) {
            // A draw below the rows held: the whole sheet, read again. Should
            // that fail, the level is empty, this draw draws nothing and the
            // next ones are drawn from another sheet.
            ReleaseLevel(texture.device, *level);
            LoadLevel(texture, factor, true);
            GiveBackFreedMemory();
        }
    }
    if (texture.packDue && texture.device->presents > 0) PackHeldLevels(texture);
    const SDL_Rect laidOut{command.source.x * factor, command.source.y * factor, command.source.w * factor,
                           command.source.h * factor};
    source = laidOut;
    if (level->image == nullptr) return *level;
    int32_t k = 0;
    Placed placed = PlaceRegion(level->packing, source, k);
    for (int32_t tries = 0; placed == Placed::Stretched && tries < 2; ++tries) {
        const int32_t side = OwnSizeSide(texture, factor);
        const GfxStretched& cell = level->stretched[static_cast<size_t>(k)];
        if (held != nullptr && AtOwnSize(command, texture.cellSide) && side > 0 && cell.width == side &&
            cell.height == side) {
            *held = &cell;
            source = laidOut;
            return *level;
        }
        // Drawn otherwise than promised: never again held apart. Else the
        // picture's scale has changed since it was stretched.
        if (!AtOwnSize(command, texture.cellSide)) texture.ownSize.clear();
        ReadLevelAgain(texture, *level, factor);
        source = laidOut;
        placed = level->image != nullptr ? PlaceRegion(level->packing, source, k) : Placed::InImage;
    }
    if (placed != Placed::InImage) {
        UnpackLevels(texture);
        source = laidOut;
    }
    return *level;
}

void GfxExpectOwnSize(GfxTexture* texture, const GfxRect& area)
{
    if (texture == nullptr || !texture->device->software || area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    texture->ownSize.push_back(SDL_Rect{area.left, area.top, area.right - area.left, area.bottom - area.top});
}

void GfxExpectCells(GfxTexture* texture, int32_t side)
{
    if (texture == nullptr || side < 2 || !texture->device->software) return;
    texture->cellSide = side;
    // Packing what is held takes about a millisecond: not before the first
    // frame is on screen.
    texture->packDue = true;
    if (texture->device->presents > 0) PackHeldLevels(*texture);
}

void GfxExpectRows(GfxTexture* texture, int32_t rows)
{
    if (texture == nullptr) return;
    texture->expectedRows = rows < 1 ? 1 : rows > texture->height ? texture->height : rows;
}

bool DecodeSheetFile(const char* path, int32_t width, int32_t height, uint32_t colorKey, SDL_Surface*& upright,
                     SDL_Surface*& turned)
{
    upright = nullptr;
    turned = nullptr;
    std::vector<unsigned char> bytes;
    if (!ReadSheet(path, bytes)) return false;
    SDL_Surface* image = DecodeSheet(path, bytes, width, height, colorKey, true);
    if (image == nullptr) return false;
    turned = TurnedCopy(image);
    if (turned == nullptr) {
        char reason[512];
        SDL_snprintf(reason, sizeof reason, "no room for its turned copy (%s)", SDL_GetError());
        SDL_FreeSurface(image);
        Refuse(path, reason);
        return false;
    }
    upright = image;
    return true;
}

GfxTexture* GfxLoadTexture(GfxDevice* device, const char* path, int32_t width, int32_t height,
                           uint32_t colorKey)
{
    if (path == nullptr) path = "";
    if (device == nullptr) {
        Refuse(path, "there is no graphics device");
        return nullptr;
    }
    if (width < 1 || height < 1 || width > MaxImageSide || height > MaxImageSide) {
        Refuse(path, "the size asked for is out of range");
        return nullptr;
    }
    SDL_Surface* upright = nullptr;
    SDL_Surface* turned = nullptr;
    if (!TakePreparedSheet(path, width, height, colorKey, upright, turned) &&
        !DecodeSheetFile(path, width, height, colorKey, upright, turned)) {
        return nullptr;
    }
    if (upright == nullptr) return nullptr;

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    GfxTexture* texture = new GfxTexture{};
    texture->device = device;
    texture->width = width;
    texture->height = height;
    texture->colorKey = colorKey;
    texture->expectedRows = height;
    SDL_strlcpy(texture->path, path, sizeof texture->path);
    const bool madeUpright = MakeLevel(device, upright, texture->upright[1]);
    const bool made = madeUpright && MakeLevel(device, turned, texture->turned);
    if (!made) {
        if (texture->upright[1].pixels == nullptr) SDL_FreeSurface(upright);
        if (texture->turned.pixels == nullptr) SDL_FreeSurface(turned);
        // Which of the two the renderer could not take.
        char reason[512];
        SDL_snprintf(reason, sizeof reason, madeUpright ? "the renderer cannot hold its turned copy (%s)"
                                                        : "the renderer cannot hold it (%s)",
                     SDL_GetError());
        Refuse(path, reason);
        GfxRelease(texture);
        return nullptr;
    }
    texture->upright[1].tried = true;
    GiveBackFreedMemory();
    return texture;
}

void GfxRelease(GfxTexture* texture)
{
    if (texture == nullptr) return;
    // A texture made later may take this one's address: frames drawn with
    // this one must not pass for frames drawn with that one.
    texture->device->invalid = true;
    for (GfxTextureLevel& level : texture->upright) ReleaseLevel(texture->device, level);
    ReleaseLevel(texture->device, texture->turned);
    delete texture;
    GiveBackFreedMemory();
}
