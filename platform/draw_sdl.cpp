// Drawing a recorded frame with the SDL renderer: the clear, the regions in
// call order, alpha-blended, and the text from the font's glyph atlas, all
// into the client area of the render target.
#include <SDL.h>

#include "platform/gfx_sdl_internal.h"

namespace {

void DrawRegion(GfxDevice* device, const GfxCommand& command)
{
    const GfxTexture& texture = *command.texture;
    SDL_Texture* image = command.turned != 0 ? texture.turned : texture.upright;
    const bool scaled = command.dest.w != command.source.w || command.dest.h != command.source.h;
    if (device->software && scaled && command.flip == 0 && command.dest.w <= GfxScratchSide &&
        command.dest.h <= GfxScratchSide) {
        // SDL's software scaling makes temporary surfaces on every call;
        // stretching into the scratch surface ourselves makes none.
        // Updating the scratch texture first draws what is queued with it.
        SDL_Surface* pixels = command.turned != 0 ? texture.turnedPixels : texture.uprightPixels;
        SDL_Rect stretched{0, 0, command.dest.w, command.dest.h};
        SDL_SoftStretchLinear(pixels, &command.source, device->scratch, &stretched);
        SDL_UpdateTexture(device->scratchTexture, &stretched, device->scratch->pixels,
                          device->scratch->pitch);
        SetTextureTint(device->scratchTexture, command.argb);
        SDL_RenderCopy(device->renderer, device->scratchTexture, &stretched, &command.dest);
        return;
    }
    SetTextureTint(image, command.argb);
    if (command.flip != 0) {
        SDL_RenderCopyEx(device->renderer, image, &command.source, &command.dest, 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(command.flip));
    } else {
        SDL_RenderCopy(device->renderer, image, &command.source, &command.dest);
    }
}

// Cuts a glyph's destination to the clip rectangle and its atlas cell to
// match; false when nothing is left.
bool ClipGlyph(const SDL_Rect& clip, SDL_Rect& dest, SDL_Rect& cell)
{
    const int32_t cutLeft = clip.x > dest.x ? clip.x - dest.x : 0;
    const int32_t cutTop = clip.y > dest.y ? clip.y - dest.y : 0;
    const int32_t overRight = dest.x + dest.w - (clip.x + clip.w);
    const int32_t overBottom = dest.y + dest.h - (clip.y + clip.h);
    const int32_t cutRight = overRight > 0 ? overRight : 0;
    const int32_t cutBottom = overBottom > 0 ? overBottom : 0;
    dest.x += cutLeft;
    cell.x += cutLeft;
    dest.y += cutTop;
    cell.y += cutTop;
    dest.w -= cutLeft + cutRight;
    cell.w = dest.w;
    dest.h -= cutTop + cutBottom;
    cell.h = dest.h;
    return dest.w > 0 && dest.h > 0;
}

// Left-aligned from the rectangle's top-left corner, a new line at '\n';
// characters outside printable ASCII show as '?'.
void DrawText(GfxDevice* device, const GfxFrame& frame, const GfxCommand& command)
{
    const GfxFont& font = *command.font;
    SetTextureTint(font.atlas, command.argb);
    const SDL_Rect& clip = command.dest;
    int32_t penX = clip.x;
    int32_t penY = clip.y;
    for (int32_t i = 0; i < command.textLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(frame.text[command.textStart + i]);
        if (c == '\n') {
            penX = clip.x;
            penY += font.lineHeight;
            if (penY >= clip.y + clip.h) return;
            continue;
        }
        const int32_t index = (c >= GfxFirstGlyph && c <= GfxLastGlyph ? c : '?') - GfxFirstGlyph;
        const GfxGlyph& glyph = font.glyphs[index];
        if (penX >= clip.x + clip.w) continue;
        SDL_Rect dest{penX + glyph.offsetX, penY + glyph.offsetY, glyph.cell.w, glyph.cell.h};
        SDL_Rect cell = glyph.cell;
        if (glyph.cell.w > 0 && ClipGlyph(clip, dest, cell)) {
            SDL_RenderCopy(device->renderer, font.atlas, &cell, &dest);
        }
        penX += glyph.advance;
    }
}

}  // namespace

void SetTextureTint(SDL_Texture* texture, uint32_t argb)
{
    SDL_SetTextureColorMod(texture, static_cast<Uint8>(argb >> 16), static_cast<Uint8>(argb >> 8),
                           static_cast<Uint8>(argb));
    SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(argb >> 24));
}

void WarmTexture(SDL_Renderer* renderer, SDL_Texture* texture)
{
    const SDL_Rect texel{0, 0, 1, 1};
    SetTextureTint(texture, 0xFFFFFFFFu);
    SDL_RenderCopy(renderer, texture, &texel, &texel);
    SDL_RenderFlush(renderer);
}

void DrawFrame(GfxDevice* device, const GfxFrame& frame)
{
    SDL_Renderer* renderer = device->renderer;
    if (device->originY > 0) {
        // Whatever the shell's overlay leaves undrawn above the client area
        // is black, never a stale back buffer.
        SDL_RenderSetViewport(renderer, nullptr);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    const SDL_Rect client{0, device->originY, GfxFrameWidth, GfxFrameHeight};
    SDL_RenderSetViewport(renderer, &client);
    const SDL_Rect clip{0, 0, GfxFrameWidth, GfxFrameHeight};
    SDL_RenderSetClipRect(renderer, &clip);
    if (frame.cleared) {
        // SDL_RenderClear ignores the viewport; a filled rectangle keeps to it.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame.clearArgb >> 16),
                               static_cast<Uint8>(frame.clearArgb >> 8),
                               static_cast<Uint8>(frame.clearArgb),
                               static_cast<Uint8>(frame.clearArgb >> 24));
        SDL_RenderFillRect(renderer, nullptr);
    }
    for (int32_t i = 0; i < frame.count; ++i) {
        const GfxCommand& command = frame.commands[i];
        if (command.kind == GfxCommandKind::Region) {
            DrawRegion(device, command);
        } else {
            DrawText(device, frame, command);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderSetViewport(renderer, nullptr);
}
