// Drawing a recorded frame with the SDL renderer: the clear, the regions in
// call order, alpha-blended, and the text from the font's glyph atlas, all
// into the client area of the render target.
#include <SDL.h>

#include "platform/gfx_sdl_internal.h"

namespace {

// A rectangle of the client area in the render target's pixels.
SDL_Rect TargetRect(const PicturePlacement& placement, const SDL_Rect& client)
{
    const GfxRect target = WindowRect(placement, GfxRect{ClientLeft + client.x, ClientTop + client.y,
                                                         ClientLeft + client.x + client.w,
                                                         ClientTop + client.y + client.h});
    return SDL_Rect{target.left, target.top, target.right - target.left, target.bottom - target.top};
}

void DrawRegion(GfxDevice* device, const GfxCommand& command)
{
    GfxTexture& texture = *command.texture;
    const SDL_Rect dest = TargetRect(device->placement, command.dest);
    if (dest.w <= 0 || dest.h <= 0) return;
    // Upright regions come from the sheet drawn nearest the picture's
    // scale, their texels counted in its own.
    int32_t factor = 1;
    GfxTextureLevel& level = command.turned != 0 ? texture.turned
                                                 : TextureLevelFor(texture, PictureScale(device->placement), factor);
    const SDL_Rect source{command.source.x * factor, command.source.y * factor, command.source.w * factor,
                          command.source.h * factor};
    const bool scaled = dest.w != source.w || dest.h != source.h;
    if (device->software && scaled && command.flip == 0 && dest.w <= GfxScratchSide &&
        dest.h <= GfxScratchSide) {
        // SDL's software scaling makes temporary surfaces on every call;
        // stretching into the scratch surface ourselves makes none.
        // Updating the scratch texture first draws what is queued with it.
        SDL_Rect stretched{0, 0, dest.w, dest.h};
        SDL_SoftStretchLinear(level.pixels, &source, device->scratch, &stretched);
        SDL_UpdateTexture(device->scratchTexture, &stretched, device->scratch->pixels, device->scratch->pitch);
        SetTextureTint(device->scratchTexture, command.argb);
        SDL_RenderCopy(device->renderer, device->scratchTexture, &stretched, &dest);
        return;
    }
    SetTextureTint(level.image, command.argb);
    if (command.flip != 0) {
        SDL_RenderCopyEx(device->renderer, level.image, &source, &dest, 0.0, nullptr,
                         static_cast<SDL_RendererFlip>(command.flip));
    } else {
        SDL_RenderCopy(device->renderer, level.image, &source, &dest);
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
// characters outside printable ASCII show as '?'. The glyphs are the
// font's at the picture's scale, laid out in the target's pixels from the
// rectangle's corner there.
void DrawText(GfxDevice* device, const GfxFrame& frame, const GfxCommand& command)
{
    const double scale = PictureScale(device->placement);
    const GfxFont& font = *FontAtScale(command.font, scale);
    // Should the scaled font be missing, the picture's own glyphs are
    // stretched instead.
    const bool stretched = font.height != static_cast<int32_t>(command.font->height * scale + 0.5);
    const int32_t stretch = stretched ? static_cast<int32_t>(scale + 0.5) : 1;
    SetTextureTint(font.atlas, command.argb);
    const SDL_Rect clip = TargetRect(device->placement, command.dest);
    int32_t penX = clip.x;
    int32_t penY = clip.y;
    for (int32_t i = 0; i < command.textLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(frame.text[command.textStart + i]);
        if (c == '\n') {
            penX = clip.x;
            penY += font.lineHeight * stretch;
            if (penY >= clip.y + clip.h) return;
            continue;
        }
        const int32_t index = (c >= GfxFirstGlyph && c <= GfxLastGlyph ? c : '?') - GfxFirstGlyph;
        const GfxGlyph& glyph = font.glyphs[index];
        if (penX >= clip.x + clip.w) continue;
        SDL_Rect dest{penX + glyph.offsetX * stretch, penY + glyph.offsetY * stretch, glyph.cell.w * stretch,
                      glyph.cell.h * stretch};
        SDL_Rect cell = glyph.cell;
        const bool drawn = glyph.cell.w > 0 && (stretched ? SDL_IntersectRect(&dest, &clip, &dest) == SDL_TRUE
                                                          : ClipGlyph(clip, dest, cell));
        if (drawn) SDL_RenderCopy(device->renderer, font.atlas, &cell, &dest);
        penX += glyph.advance * stretch;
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
    device->placement = CurrentPlacement(device);
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (device->window != nullptr) {
        // The margins, and whatever the shell's overlay leaves undrawn above
        // the client area, are black, never a stale back buffer.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    const SDL_Rect client = TargetRect(device->placement, SDL_Rect{0, 0, GfxFrameWidth, GfxFrameHeight});
    SDL_RenderSetClipRect(renderer, &client);
    if (frame.cleared) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame.clearArgb >> 16),
                               static_cast<Uint8>(frame.clearArgb >> 8),
                               static_cast<Uint8>(frame.clearArgb),
                               static_cast<Uint8>(frame.clearArgb >> 24));
        SDL_RenderFillRect(renderer, &client);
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
}
