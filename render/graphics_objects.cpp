// Start-up and release of the graphics objects.
#include "render/graphics_objects.h"

#include "board/board.h"
#include "platform/files/files.h"
#include "render/draw_cell.h"

GfxSystem* g_d3d = nullptr;
GfxDevice* g_device = nullptr;
GfxTexture* g_tileSheet = nullptr;
GfxFont* g_font = nullptr;
GfxSprite* g_sprite = nullptr;

namespace {

// The tile sheet is drawn at 640 by 480, its opaque black transparent; the
// HUD's line is 12 pixels high, bold, in the face the game was drawn with.
constexpr int32_t SheetWidth = 640;
constexpr int32_t SheetHeight = 480;
constexpr uint32_t SheetKey = 0xFF000000u;
constexpr int32_t HudHeight = 12;
constexpr int32_t HudWeight = 700;
const char* const HudFace = "돋음";

}  // namespace

void PrepareGraphics()
{
    GfxPrepareTexture(DataFile("tile.pdn").c_str(), SheetWidth, SheetHeight, SheetKey);
    GfxPrepareFont(HudHeight, HudWeight, HudFace);
}

bool InitD3D(GfxWindow* window)
{
    g_d3d = GfxCreateSystem();
    if (g_d3d != nullptr) {
        g_device = GfxCreateDevice(g_d3d, window);
    }
    if (g_device != nullptr) {
        g_tileSheet = GfxLoadTexture(g_device, DataFile("tile.pdn").c_str(), SheetWidth, SheetHeight, SheetKey);
    }
    if (g_tileSheet != nullptr) {
        // The board draws from the sheet's bands only; the rows below them
        // need not be held at every size.
        GfxExpectRows(g_tileSheet, SheetRowsDrawn);
        // Each draw reads one 64-pixel cell; half of every band's second
        // row is empty.
        GfxExpectCells(g_tileSheet, SheetCellSide);
    }
    if (g_tileSheet != nullptr) {
        CreateBoard();
        g_font = GfxCreateFont(g_device, HudHeight, HudWeight, HudFace);
    }
    if (g_font != nullptr) {
        g_sprite = GfxCreateSprite(g_device);
    }
    if (g_sprite == nullptr) {
        Cleanup();
        // The board lives until the process ends only in a game that runs.
        DestroyBoard();
        return false;
    }
    return true;
}

void Cleanup()
{
    if (g_sprite != nullptr) {
        GfxRelease(g_sprite);
        g_sprite = nullptr;
    }
    if (g_font != nullptr) {
        GfxRelease(g_font);
        g_font = nullptr;
    }
    if (g_tileSheet != nullptr) {
        GfxRelease(g_tileSheet);
        g_tileSheet = nullptr;
    }
    if (g_device != nullptr) {
        GfxRelease(g_device);
        g_device = nullptr;
    }
    if (g_d3d != nullptr) {
        GfxRelease(g_d3d);
        g_d3d = nullptr;
    }
}
