// Drawing a recorded frame with the SDL renderer: the clear, the regions in
// call order, alpha-blended, and the text from the font's glyph atlas, all
// into the client area of the render target.
#include <SDL.h>

#include "platform/gfx/gfx_internal.h"

namespace {

// How a region is drawn: from which image and texels, to which pixels of
// the render target, and whether the back end stretches it itself.
struct RegionPlan {
    GfxTextureLevel* level;
    SDL_Rect source;
    SDL_Rect dest;
    bool scaled;
    bool viaScratch;
    // Drawn at its own size in the picture from a sheet of another scale:
    // the stretched texels are kept for the frames after.
    bool kept;
};

RegionPlan PlanRegion(const GfxDevice* device, const GfxCommand& command)
{
    GfxTexture& texture = *command.texture;
    RegionPlan plan{};
    plan.dest = TargetRect(device->placement, SdlRect(command.dest));
    // Upright regions come from the sheet drawn nearest the picture's
    // scale, their texels counted in its own.
    int32_t factor = 1;
    plan.level = &LevelToDraw(texture, command, PictureScale(device->placement), factor, plan.source);
    plan.scaled = plan.dest.w != plan.source.w || plan.dest.h != plan.source.h;
    plan.viaScratch = device->software && plan.scaled && command.flip == 0 && plan.dest.w <= GfxScratchSide &&
                      plan.dest.h <= GfxScratchSide;
    plan.kept = plan.viaScratch && device->stretched != nullptr && command.dest.w == command.source.w &&
                command.dest.h == command.source.h;
    return plan;
}

// Whether the copy SDL's renderer makes of the source region is one at its
// own size: it cuts the region to the image first and then stretches what
// is left to the destination, so a region partly beyond the image is a
// stretch; wholly beyond it, nothing is drawn.
enum class SourceFit { Inside, Outside, Across };

SourceFit FitOfSource(const SDL_Surface* pixels, const SDL_Rect& source)
{
    const SDL_Rect image{0, 0, pixels->w, pixels->h};
    SDL_Rect cut{0, 0, 0, 0};
    if (SDL_IntersectRect(&image, &source, &cut) != SDL_TRUE) return SourceFit::Outside;
    return cut.x == source.x && cut.y == source.y && cut.w == source.w && cut.h == source.h ? SourceFit::Inside
                                                                                           : SourceFit::Across;
}

// Draws a region within the clip. A copy into the game's own target leaves
// out the covers: where draws after it copy opaque texels over it.
void DrawRegion(GfxDevice* device, const GfxCommand& command, const SDL_Rect& clip, const SDL_Rect* covers,
                int32_t coverCount)
{
    const RegionPlan plan = PlanRegion(device, command);
    if (plan.dest.w <= 0 || plan.dest.h <= 0) return;
    GfxTextureLevel& level = *plan.level;
    // Untinted copies at their own size into the game's own target are
    // blended here; everything else goes through SDL's renderer.
    SDL_Surface* own = command.argb == 0xFFFFFFFFu && command.flip == 0 ? OwnTarget(device) : nullptr;
    if (plan.kept) {
        const GfxStretched* stretched = StretchedRegion(device, level.pixels, plan.source, plan.dest.w, plan.dest.h);
        if (stretched != nullptr) {
            const SDL_Rect whole{0, 0, plan.dest.w, plan.dest.h};
            if (own != nullptr && stretched->pixels != nullptr) {
                BlendUncovered(own, clip, stretched->pixels, whole, plan.dest, covers, coverCount);
                return;
            }
            SetTextureTint(stretched->texture, command.argb);
            CheckDraw(device, "SDL_RenderCopy",
                      SDL_RenderCopy(device->renderer, stretched->texture, &whole, &plan.dest));
            return;
        }
    }
    if (plan.viaScratch) {
        // SDL's software scaling makes temporary surfaces on every call;
        // stretching into the scratch texture ourselves makes none.
        SDL_Rect stretched{};
        if (!ScratchRegion(device, level.pixels, plan.source, plan.dest.w, plan.dest.h, stretched)) return;
        if (own != nullptr && device->scratchPixels != nullptr) {
            BlendUncovered(own, clip, device->scratchPixels, stretched, plan.dest, covers, coverCount);
            return;
        }
        SetTextureTint(device->scratchTexture, command.argb);
        CheckDraw(device, "SDL_RenderCopy",
                  SDL_RenderCopy(device->renderer, device->scratchTexture, &stretched, &plan.dest));
        return;
    }
    if (own != nullptr && !plan.scaled && level.pixels != nullptr && OwnPixelsFit(level.pixels)) {
        const SourceFit fit = FitOfSource(level.pixels, plan.source);
        if (fit == SourceFit::Outside) return;
        if (fit == SourceFit::Inside) {
            BlendUncovered(own, clip, level.pixels, plan.source, plan.dest, covers, coverCount);
            return;
        }
    }
    SetTextureTint(level.image, command.argb);
    if (command.flip != 0) {
        CheckDraw(device, "SDL_RenderCopyEx",
                  SDL_RenderCopyEx(device->renderer, level.image, &plan.source, &plan.dest, 0.0, nullptr,
                                   static_cast<SDL_RendererFlip>(command.flip)));
    } else {
        CheckDraw(device, "SDL_RenderCopy", SDL_RenderCopy(device->renderer, level.image, &plan.source, &plan.dest));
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

// Walks a line's glyphs as they are drawn: left-aligned from the
// rectangle's top-left corner, a new line at '\n', characters outside
// printable ASCII as '?'. The glyphs are the font's at the picture's scale,
// laid out in the target's pixels from the rectangle's corner there; should
// the scaled font be missing, the picture's own glyphs are stretched
// instead. Calls visit with each inked glyph's place in the target, its
// cell in the atlas, and the clip in the target.
struct GlyphWalk {
    const GfxFont* font;  // the one drawn from
    int32_t stretch;      // 1, or the whole scale its glyphs are stretched by
    SDL_Rect clip;
};

GlyphWalk StartGlyphs(const GfxDevice* device, const GfxCommand& command)
{
    const double scale = PictureScale(device->placement);
    const GfxFont* font = FontAtScale(command.font, scale);
    const bool stretched = font->height != static_cast<int32_t>(command.font->height * scale + 0.5);
    return GlyphWalk{font, stretched ? static_cast<int32_t>(scale + 0.5) : 1,
                     TargetRect(device->placement, SdlRect(command.dest))};
}

template <typename Visit>
void WalkGlyphs(const GlyphWalk& walk, const GfxFrame& frame, const GfxCommand& command, Visit visit)
{
    const GfxFont& font = *walk.font;
    const SDL_Rect& clip = walk.clip;
    const int32_t stretch = walk.stretch;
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
        if (glyph.cell.w > 0) {
            visit(SDL_Rect{penX + glyph.offsetX * stretch, penY + glyph.offsetY * stretch, glyph.cell.w * stretch,
                           glyph.cell.h * stretch},
                  glyph.cell);
        }
        penX += glyph.advance * stretch;
    }
}

void DrawText(GfxDevice* device, const GfxFrame& frame, const GfxCommand& command)
{
    const GlyphWalk walk = StartGlyphs(device, command);
    SDL_Texture* atlas = walk.font->atlas;
    SetTextureTint(atlas, command.argb);
    WalkGlyphs(walk, frame, command, [&](const SDL_Rect& place, const SDL_Rect& glyphCell) {
        SDL_Rect dest = place;
        SDL_Rect cell = glyphCell;
        const bool drawn = walk.stretch != 1 ? SDL_IntersectRect(&dest, &walk.clip, &dest) == SDL_TRUE
                                             : ClipGlyph(walk.clip, dest, cell);
        if (drawn) CheckDraw(device, "SDL_RenderCopy", SDL_RenderCopy(device->renderer, atlas, &cell, &dest));
    });
}

GfxRect Cut(const SDL_Rect& rect, const SDL_Rect& clip)
{
    SDL_Rect cut{};
    if (SDL_IntersectRect(&rect, &clip, &cut) != SDL_TRUE) return GfxRect{0, 0, 0, 0};
    return GfxRect{cut.x, cut.y, cut.x + cut.w, cut.y + cut.h};
}

// Where a region draw hides what lies below it, in the render target's
// pixels: the opaque core of what it copies, when the copy is one at its
// own size drawn into the game's own target. Empty otherwise.
SDL_Rect CoverOf(GfxDevice* device, const GfxCommand& command)
{
    const SDL_Rect none{0, 0, 0, 0};
    if (command.kind != GfxCommandKind::Region || command.argb != 0xFFFFFFFFu || command.flip != 0) return none;
    const RegionPlan plan = PlanRegion(device, command);
    if (plan.dest.w <= 0 || plan.dest.h <= 0) return none;
    const SDL_Surface* from = nullptr;
    SDL_Rect source = plan.source;
    if (plan.kept) {
        const GfxStretched* stretched =
            StretchedRegion(device, plan.level->pixels, plan.source, plan.dest.w, plan.dest.h);
        if (stretched == nullptr || stretched->pixels == nullptr) return none;
        from = stretched->pixels;
        source = SDL_Rect{0, 0, plan.dest.w, plan.dest.h};
    } else if (!plan.scaled && plan.level->pixels != nullptr && OwnPixelsFit(plan.level->pixels) &&
               FitOfSource(plan.level->pixels, plan.source) == SourceFit::Inside) {
        from = plan.level->pixels;
    } else if (plan.viaScratch && device->scratchPixels != nullptr && plan.level->pixels != nullptr &&
               FitOfSource(plan.level->pixels, plan.source) == SourceFit::Inside) {
        // Stretched as the draw is: opaque where every texel it samples is.
        const SDL_Rect core = StretchedCore(OpaqueCore(device, plan.level->pixels, plan.source), plan.source.w,
                                            plan.source.h, plan.dest.w, plan.dest.h);
        if (core.w <= 0 || core.h <= 0) return none;
        return SDL_Rect{plan.dest.x + core.x, plan.dest.y + core.y, core.w, core.h};
    } else {
        return none;
    }
    const SDL_Rect core = OpaqueCore(device, from, source);
    if (core.w <= 0 || core.h <= 0) return none;
    return SDL_Rect{plan.dest.x + core.x, plan.dest.y + core.y, core.w, core.h};
}

bool Meets(const GfxRect& bounds, const GfxRect& part)
{
    return bounds.left < part.right && part.left < bounds.right && bounds.top < part.bottom &&
           part.top < bounds.bottom;
}

// The frame's clear over the area (target pixels), but for the covers,
// where the frame's draws copy opaque texels over it: copied over
// anything, those hide the clear whatever is drawn in between.
void FillClear(GfxDevice* device, const GfxFrame& frame, const SDL_Rect& area, const SDL_Rect* covers,
               int32_t coverCount)
{
    if (!frame.cleared) return;
    SDL_Surface* own = OwnTarget(device);
    if (own != nullptr) {
        FillAround(own, area, area, frame.clearArgb, covers, coverCount);
        return;
    }
    SDL_Renderer* renderer = device->renderer;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(frame.clearArgb >> 16),
                           static_cast<Uint8>(frame.clearArgb >> 8), static_cast<Uint8>(frame.clearArgb),
                           static_cast<Uint8>(frame.clearArgb >> 24));
    SDL_RenderFillRect(renderer, &area);
}

// The draws of a frame that reach into a part of the client area, in
// order, and what each covers there (see CoverOf).
struct PartDraws {
    int32_t count;
    int32_t draws[GfxFrameCommandCapacity];
    SDL_Rect covers[GfxFrameCommandCapacity];
};
PartDraws g_partDraws;

// Draws the clear and the draws gathered, clipped to area: each over
// what only it and the ones before it draw.
void DrawGathered(GfxDevice* device, const GfxFrame& frame, const PartDraws& gathered, const SDL_Rect& area)
{
    SDL_RenderSetClipRect(device->renderer, &area);
    FillClear(device, frame, area, gathered.covers, gathered.count);
    for (int32_t k = 0; k < gathered.count; ++k) {
        const GfxCommand& command = frame.commands[gathered.draws[k]];
        if (command.kind == GfxCommandKind::Region) {
            DrawRegion(device, command, area, gathered.covers + k + 1, gathered.count - k - 1);
        } else {
            DrawText(device, frame, command);
        }
    }
}

void Gather(GfxDevice* device, const GfxFrame& frame, int32_t index, PartDraws& gathered)
{
    const bool own = OwnTarget(device) != nullptr;
    gathered.draws[gathered.count] = index;
    gathered.covers[gathered.count] = own ? CoverOf(device, frame.commands[index]) : SDL_Rect{0, 0, 0, 0};
    ++gathered.count;
}

// Draws the frame's clear and every draw that reaches into the part of the
// client area, clipped to it (picture pixels).
void DrawPart(GfxDevice* device, const GfxFrame& frame, const GfxRect* bounds, const GfxRect& part)
{
    const SDL_Rect area = TargetRect(device->placement, SDL_Rect{part.left, part.top, part.right - part.left,
                                                                 part.bottom - part.top});
    PartDraws& gathered = g_partDraws;
    gathered.count = 0;
    for (int32_t i = 0; i < frame.count; ++i) {
        if (Meets(bounds[i], part)) Gather(device, frame, i, gathered);
    }
    DrawGathered(device, frame, gathered, area);
}

}  // namespace

SDL_Surface* OwnTarget(const GfxDevice* device)
{
    if (!device->software) return nullptr;
    SDL_Surface* target = device->windowPixels != nullptr ? device->windowPixels : device->target;
    return OwnPixelsFit(target) ? target : nullptr;
}

SDL_Rect TargetRect(const PicturePlacement& placement, const SDL_Rect& client)
{
    const GfxRect target = WindowRect(placement, GfxRect{ClientLeft + client.x, ClientTop + client.y,
                                                         ClientLeft + client.x + client.w,
                                                         ClientTop + client.y + client.h});
    return SDL_Rect{target.left, target.top, target.right - target.left, target.bottom - target.top};
}

GfxRect CommandBounds(const GfxDevice* device, const GfxFrame& frame, const GfxCommand& command)
{
    const SDL_Rect client{0, 0, GfxFrameWidth, GfxFrameHeight};
    if (command.kind == GfxCommandKind::Region) return Cut(SdlRect(command.dest), client);
    // The glyphs are laid out in the target's pixels: their ink there, cut
    // to the clip, in the picture pixels it covers.
    const GlyphWalk walk = StartGlyphs(device, command);
    SDL_Rect ink{0, 0, 0, 0};
    WalkGlyphs(walk, frame, command, [&](const SDL_Rect& place, const SDL_Rect&) {
        SDL_UnionRect(&ink, &place, &ink);
    });
    SDL_Rect drawn{};
    if (SDL_IntersectRect(&ink, &walk.clip, &drawn) != SDL_TRUE) return GfxRect{0, 0, 0, 0};
    const PicturePlacement& p = device->placement;
    const SDL_Rect picture{PictureX(p, drawn.x) - ClientLeft, PictureY(p, drawn.y) - ClientTop, 0, 0};
    const SDL_Rect covered{picture.x, picture.y, PictureX(p, drawn.x + drawn.w - 1) - ClientLeft + 1 - picture.x,
                           PictureY(p, drawn.y + drawn.h - 1) - ClientTop + 1 - picture.y};
    return Cut(covered, client);
}

bool ClipSensitive(const GfxDevice* device, const GfxCommand& command)
{
    // Glyphs at the font's own size cut exactly; stretched ones do not.
    if (command.kind == GfxCommandKind::Text) return StartGlyphs(device, command).stretch != 1;
    const RegionPlan plan = PlanRegion(device, command);
    return plan.scaled && !plan.viaScratch;
}

void DrawFrameParts(GfxDevice* device, const GfxFrame& frame, const GfxDamage& damage)
{
    SDL_RenderSetViewport(device->renderer, nullptr);
    for (int32_t i = 0; i < damage.rectCount; ++i) DrawPart(device, frame, NextBounds(damage), damage.rects[i]);
    // Last, so that what the pieces above cut is drawn over whole.
    for (int32_t i = 0; i < damage.wholeCount; ++i) DrawPart(device, frame, NextBounds(damage), damage.wholes[i]);
    SDL_RenderSetClipRect(device->renderer, nullptr);
}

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
    const PicturePlacement before = device->placement;
    device->placement = CurrentPlacement(device);
    // Stretched regions kept at another scale are of no more use.
    if (before.scaleNum * device->placement.scaleDen != device->placement.scaleNum * before.scaleDen) {
        ForgetStretched(device, nullptr);
    }
    SDL_RenderSetViewport(renderer, nullptr);
    SDL_RenderSetClipRect(renderer, nullptr);
    if (device->window != nullptr) {
        // The margins, and whatever the shell's overlay leaves undrawn above
        // the client area, are black, never a stale back buffer.
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    const SDL_Rect client = TargetRect(device->placement, SDL_Rect{0, 0, GfxFrameWidth, GfxFrameHeight});
    PartDraws& gathered = g_partDraws;
    gathered.count = 0;
    for (int32_t i = 0; i < frame.count; ++i) Gather(device, frame, i, gathered);
    DrawGathered(device, frame, gathered, client);
    SDL_RenderSetClipRect(renderer, nullptr);
}
