// The one drawing primitive of the board.
#include "render/draw_cell.h"

#include "render/graphics_objects.h"

// Draws a region of a texture through the shared g_sprite by setting a transform, drawing, then
// restoring the identity, so that a later draw through that sprite is neither scaled nor moved.
GfxMatrix MatrixTransformation2D(float centreX, float centreY, float scale, float translateX,
                                 float translateY)
{
    GfxMatrix m{};
    m.m11 = scale;
    m.m22 = scale;
    // The centre's terms fold into the offset: centre 32, scale 0.5 and translation 100 give 116,
    // so point 32 lands on 132.
    m.dx = centreX - scale * centreX + translateX;
    m.dy = centreY - scale * centreY + translateY;
    return m;
}

GfxMatrix MatrixIdentity()
{
    GfxMatrix m{};
    m.m11 = 1.0f;
    m.m22 = 1.0f;
    return m;
}

void DrawCell(GfxTexture* const& texture, int32_t destX, int32_t destY, float scale,
              int32_t sourceLeft, int32_t sourceTop, int32_t sourceWidth, int32_t sourceHeight)
{
    const GfxRect source{sourceLeft, sourceTop, sourceLeft + sourceWidth, sourceTop + sourceHeight};
    // The destination is the translation, so it is the region's top-left corner only at scale 1.
    const GfxMatrix transform =
        MatrixTransformation2D(static_cast<float>(sourceWidth / 2), static_cast<float>(sourceHeight / 2),
                               scale, static_cast<float>(destX), static_cast<float>(destY));
    GfxSetTransform(g_sprite, transform);
    GfxDrawRegion(g_sprite, texture, source, 0xFFFFFFFFu);
    GfxSetTransform(g_sprite, MatrixIdentity());
}

void DrawSheetCell(int32_t destX, int32_t destY, float scale, int32_t code, int32_t band)
{
    DrawCell(g_tileSheet, destX, destY, scale, SheetLeft(code), SheetTop(code, band), 64,
             64);
}
