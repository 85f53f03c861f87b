// The SDL2 back end of platform/graphics.h: the graphics system, the device
// (a window's renderer, or a software renderer on an offscreen surface), the
// sprite batch, and a frame's life from clear to present, with presents of
// an unchanged frame skipped. Drawing a recorded frame is in
// platform/draw_sdl.cpp, recording it in platform/record_sdl.cpp.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/fonts/fonts.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/gfx.h"
#include "platform/graphics.h"
#include "platform/window/window_sdl.h"

namespace {

// A thread's own: the sheet decoded beside the main thread says why it
// failed without touching the main thread's line.
thread_local char g_gfxError[1024];
// The offscreen scale as a fraction, num / den.
int32_t g_offscreenNum = 1;
int32_t g_offscreenDen = 1;

void DestroyDevice(GfxDevice* device)
{
    if (device->stretched != nullptr) ForgetStretched(device, nullptr);
    delete device->stretched;
    if (device->scratchPixels != nullptr) SDL_FreeSurface(device->scratchPixels);
    if (device->scratchTexture != nullptr) SDL_DestroyTexture(device->scratchTexture);
    if (device->renderer != nullptr) SDL_DestroyRenderer(device->renderer);
    ReleaseWindowPixels(device);
    if (device->target != nullptr) SDL_FreeSurface(device->target);
    delete device->building;
    delete device->shown;
    delete device->damage;
    delete device;
}

}  // namespace

void SetGfxError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_gfxError, sizeof g_gfxError, format, args);
    va_end(args);
}

GfxErrorLine KeepGfxError()
{
    GfxErrorLine kept;
    std::snprintf(kept.text, sizeof kept.text, "%s", g_gfxError);
    return kept;
}

void RestoreGfxError(const GfxErrorLine& kept)
{
    std::snprintf(g_gfxError, sizeof g_gfxError, "%s", kept.text);
}

const char* GfxLastError()
{
    return g_gfxError;
}

GfxSystem* GfxCreateSystem()
{
    if (TTF_Init() != 0) {
        SetGfxError("cannot start the font renderer: %s", TTF_GetError());
        return nullptr;
    }
    return new GfxSystem{};
}

void GfxRelease(GfxSystem* system)
{
    if (system == nullptr) return;
    // A sheet still decoding uses the image readers ended below.
    LetGoPreparedSheet();
    TTF_Quit();
    IMG_Quit();
    // The font matching's configuration; without this it outlives the game.
    // Not under a Wayland window: the title bar that libdecor's plugin draws
    // there sets its text through fontconfig too and keeps fontconfig's
    // caches until the process ends, and finishing fontconfig under it
    // fails fontconfig's own check and aborts the game as it ends.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "wayland") != 0) EndFontLookup();
    delete system;
}

GfxDevice* GfxCreateDevice(GfxSystem* system, GfxWindow* window)
{
    if (system == nullptr) {
        SetGfxError("cannot create the graphics device: the graphics system was not started");
        return nullptr;
    }
    GfxDevice* device = new GfxDevice{};
    device->building = new GfxFrame;
    device->shown = new GfxFrame;
    device->damage = new GfxDamage{};
    device->stretched = new GfxStretchCache{};
    ResetFrame(*device->building);
    ResetFrame(*device->shown);
    device->window = window;
    if (window == nullptr) {
        // The offscreen frame is the client area alone, at its scale: the
        // picture's menu bar lies above the surface.
        PicturePlacement& placement = device->placement;
        placement = PlacePictureAt(1);
        placement.scaleNum = g_offscreenNum;
        placement.scaleDen = g_offscreenDen;
        placement.width = WindowX(placement, WindowWidth);
        placement.height = WindowY(placement, WindowHeight);
        placement.top = -WindowY(placement, ClientTop);
        device->target = SDL_CreateRGBSurfaceWithFormat(0, placement.width, placement.height + placement.top, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
        if (device->target != nullptr) device->renderer = SDL_CreateSoftwareRenderer(device->target);
        if (device->renderer == nullptr) {
            SetGfxError("cannot create the offscreen renderer: %s", SDL_GetError());
            DestroyDevice(device);
            return nullptr;
        }
    } else {
        // Presentation does not wait for the vertical retrace.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        device->renderer = CreateWindowPixelsRenderer(device);
        if (device->renderer == nullptr && GfxWindowSdl(window) != nullptr) {
            device->renderer = SDL_CreateRenderer(GfxWindowSdl(window), -1, 0);
        }
        if (device->renderer == nullptr) {
            SetGfxError("cannot create a renderer for the window: %s",
                        GfxWindowSdl(window) != nullptr ? SDL_GetError() : "there is no window");
            DestroyDevice(device);
            return nullptr;
        }
        device->placement = CurrentPlacement(device);
    }
    device->shownState = ShellState(device);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(device->renderer, &info);
    device->software = info.name != nullptr && std::strcmp(info.name, "software") == 0;
    // SDL's software renderer draws straight into the window's surface and
    // presents it as it is, so what was presented is still there for the
    // next frame; other renderers leave their back buffer undefined.
    device->keepsFrame = device->software;
    device->scratchTexture = SDL_CreateTexture(device->renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, GfxScratchSide, GfxScratchSide);
    if (device->scratchTexture == nullptr) {
        SetGfxError("cannot create the graphics device's work texture: %s", SDL_GetError());
        DestroyDevice(device);
        return nullptr;
    }
    SDL_SetTextureBlendMode(device->scratchTexture, SDL_BLENDMODE_BLEND);
    WarmTexture(device->renderer, device->scratchTexture);
    device->scratchPixels = TexelsOf(device, device->scratchTexture);
    return device;
}

void GfxRelease(GfxDevice* device)
{
    if (device != nullptr) DestroyDevice(device);
}

GfxSprite* GfxCreateSprite(GfxDevice* device)
{
    if (device == nullptr) {
        SetGfxError("cannot create the sprite batch: there is no graphics device");
        return nullptr;
    }
    GfxSprite* sprite = new GfxSprite{};
    sprite->device = device;
    sprite->transform = GfxMatrix{1.0f, 1.0f, 0.0f, 0.0f};
    return sprite;
}

void GfxRelease(GfxSprite* sprite)
{
    delete sprite;
}

void GfxClear(GfxDevice* device, uint32_t argb)
{
    if (device == nullptr) return;
    ResetFrame(*device->building);
    device->building->cleared = true;
    device->building->clearArgb = argb;
}

// The scene brackets have no work of their own here: the frame is recorded
// and drawn at the present.
void GfxBeginScene(GfxDevice*) {}
void GfxEndScene(GfxDevice*) {}

void GfxBeginSprites(GfxSprite* sprite)
{
    if (sprite == nullptr) return;
    sprite->open = true;
    sprite->transform = GfxMatrix{1.0f, 1.0f, 0.0f, 0.0f};
}

void GfxEndSprites(GfxSprite* sprite)
{
    if (sprite != nullptr) sprite->open = false;
}

// A sprite's regions and text are recorded into the device's frame
// (platform/gfx/record/).
void GfxSetTransform(GfxSprite* sprite, const GfxMatrix& transform)
{
    if (sprite != nullptr) sprite->transform = transform;
}

void GfxDrawRegion(GfxSprite* sprite, GfxTexture* texture, const GfxRect& source, uint32_t argb)
{
    if (sprite == nullptr || texture == nullptr || !sprite->open) return;
    RecordRegion(*sprite->device->building, texture, texture->width, texture->height, sprite->transform, source,
                 argb);
}

void GfxDrawText(GfxFont* font, GfxSprite* sprite, const char* text, const GfxRect& rect, uint32_t argb)
{
    if (font == nullptr || sprite == nullptr || text == nullptr || !sprite->open) return;
    RecordText(*sprite->device->building, font, text, rect, argb);
}

namespace {

// The back end's measures of a recorded draw, for the damage finding.
GfxRect MeasuredBounds(const void* device, const GfxFrame& frame, const GfxCommand& command)
{
    return CommandBounds(static_cast<const GfxDevice*>(device), frame, command);
}

bool MeasuredClipSensitive(const void* device, const GfxCommand& command)
{
    return ClipSensitive(static_cast<const GfxDevice*>(device), command);
}

bool SameShellState(const GfxShellState& a, const GfxShellState& b)
{
    const PicturePlacement& p = a.placement;
    const PicturePlacement& q = b.placement;
    return p.left == q.left && p.top == q.top && p.width == q.width && p.height == q.height &&
           p.scaleNum == q.scaleNum && p.scaleDen == q.scaleDen && a.fullscreen == b.fullscreen &&
           a.focused == b.focused && a.exposures == b.exposures && a.overlay == b.overlay;
}

// The bounds of the changed rectangles, in the render target's pixels.
SDL_Rect PartsBounds(const GfxDevice* device, const GfxDamage& damage)
{
    SDL_Rect bounds{0, 0, 0, 0};
    for (int32_t i = 0; i < damage.rectCount; ++i) {
        const GfxRect& part = damage.rects[i];
        const SDL_Rect rect = TargetRect(device->placement,
                                         SDL_Rect{part.left, part.top, part.right - part.left, part.bottom - part.top});
        SDL_UnionRect(&bounds, &rect, &bounds);
    }
    return bounds;
}

// Whether the overlay, as it shows now, draws anywhere in the bounds.
bool OverlayMeets(const GfxDevice* device, const SDL_Rect& bounds)
{
    if (device->overlayReach == nullptr) return true;
    if (bounds.w <= 0 || bounds.h <= 0) return false;
    constexpr int32_t Capacity = 8;
    GfxRect reach[Capacity];
    const int32_t count = device->overlayReach(reach, Capacity, device->overlayUser);
    // More than it has room for: taken as anywhere.
    if (count > Capacity) return true;
    for (int32_t i = 0; i < count; ++i) {
        const GfxRect w = WindowRect(device->placement, reach[i]);
        const SDL_Rect rect{w.left, w.top, w.right - w.left, w.bottom - w.top};
        if (SDL_HasIntersection(&rect, &bounds) == SDL_TRUE) return true;
    }
    return false;
}

// Presents the changed rectangles alone. The overlay was drawn whole over
// them, and its own pixels do not depend on the frame below, so the rest
// of the window is as it was.
void PresentParts(GfxDevice* device, const GfxDamage& damage)
{
    SDL_RenderFlush(device->renderer);
    SDL_Rect rects[GfxDamageMaxRects];
    device->presentedCount = damage.rectCount;
    for (int32_t i = 0; i < damage.rectCount; ++i) {
        const GfxRect& part = damage.rects[i];
        rects[i] = TargetRect(device->placement,
                              SDL_Rect{part.left, part.top, part.right - part.left, part.bottom - part.top});
        device->presented[i] = GfxRect{rects[i].x, rects[i].y, rects[i].x + rects[i].w, rects[i].y + rects[i].h};
    }
    if (device->window == nullptr || GfxWindowSdl(device->window) == nullptr) return;
    PresentRects(device, rects, damage.rectCount);
}

}  // namespace

GfxShellState ShellState(GfxDevice* device)
{
    SyncWindowPixels(device);
    GfxShellState state{CurrentPlacement(device), false, false, 0, device->overlayState};
    if (device->window != nullptr && GfxWindowSdl(device->window) != nullptr) {
        const Uint32 flags = SDL_GetWindowFlags(GfxWindowSdl(device->window));
        state.fullscreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
        state.focused = (flags & SDL_WINDOW_INPUT_FOCUS) != 0;
        state.exposures = GfxWindowExposures(device->window);
    }
    return state;
}

PicturePlacement CurrentPlacement(GfxDevice* device)
{
    if (device->window == nullptr) return device->placement;
    if (device->windowPixels != nullptr) return device->pixelsPlacement;
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(device->renderer, &width, &height) != 0) return device->placement;
    return PlacePicture(width, height);
}

void GfxPresent(GfxDevice* device)
{
    if (device == nullptr) return;
    const GfxShellState state = ShellState(device);
    GfxFrame& next = *device->building;
    const GfxFrame& shown = *device->shown;
    const bool sameBase = !device->invalid && device->hasShown && SameShellState(state, device->shownState);
    if (sameBase && SameFrame(next, shown)) {
        ResetFrame(next);
        return;
    }
    // Over the frame on screen, only what changed is drawn and presented;
    // the result is the same picture a whole frame would be. Frames that
    // lost draws, or clear differently, are drawn whole.
    const bool inParts = sameBase && device->keepsFrame && next.cleared && shown.cleared &&
                         next.clearArgb == shown.clearArgb && next.dropped == 0 && shown.dropped == 0;
    if (inParts) {
        device->placement = state.placement;
        FindDamage(GfxDrawMeasure{MeasuredBounds, MeasuredClipSensitive, device}, shown, next, *device->damage);
        DrawFrameParts(device, next, *device->damage);
    } else {
        DrawFrame(device, next);
    }
    device->shownState = state;
    device->shownState.placement = device->placement;
    if (device->overlay != nullptr) {
        // Only the changed parts are presented, and outside them the window
        // already holds the overlay as it is now: drawing it within their
        // bounds is enough, and nothing where it draws nothing there.
        const SDL_Rect bounds = inParts ? PartsBounds(device, *device->damage) : SDL_Rect{0, 0, 0, 0};
        if (!inParts || OverlayMeets(device, bounds)) {
            if (inParts) SDL_RenderSetClipRect(device->renderer, &bounds);
            device->overlay(device->renderer, device->placement, device->overlayUser);
            SDL_RenderSetClipRect(device->renderer, nullptr);
        }
    }
    if (inParts) {
        PresentParts(device, *device->damage);
        ++device->presentsInParts;
    } else {
        PresentWhole(device);
    }
    std::swap(device->building, device->shown);
    DamagePresented(*device->damage, inParts);
    ResetFrame(*device->building);
    device->hasShown = true;
    device->invalid = false;
    ++device->presents;
}

bool GfxWriteFrame(GfxDevice* device, const char* path)
{
    if (device == nullptr) {
        SetGfxError("there is no graphics device");
        return false;
    }
    if (!device->hasShown) {
        SetGfxError("no frame has been drawn yet");
        return false;
    }
    if (device->target != nullptr) {
        // The surface holds the last presented frame: a skipped present was
        // the same picture.
        SDL_RenderFlush(device->renderer);
        return SaveSurface(device->target, path);
    }
    // Not into a buffer the window system is still reading.
    SyncWindowPixels(device);
    DrawFrame(device, *device->shown);
    const GfxRect area = WindowRect(device->placement, GfxRect{ClientLeft, ClientTop, ClientLeft + GfxFrameWidth,
                                                                ClientTop + GfxFrameHeight});
    const SDL_Rect client{area.left, area.top, area.right - area.left, area.bottom - area.top};
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, client.w, client.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (frame == nullptr) {
        SetGfxError("%s", SDL_GetError());
        device->invalid = true;
        return false;
    }
    bool written = false;
    if (SDL_RenderReadPixels(device->renderer, &client, SDL_PIXELFORMAT_ARGB8888, frame->pixels,
                             frame->pitch) != 0) {
        SetGfxError("cannot read the frame back: %s", SDL_GetError());
    } else {
        written = SaveSurface(frame, path);
    }
    SDL_FreeSurface(frame);
    // The back buffer now holds no overlay; the next present draws it whole.
    device->invalid = true;
    return written;
}

SDL_Renderer* GfxSdlRenderer(GfxDevice* device)
{
    return device != nullptr ? device->renderer : nullptr;
}

void GfxSetOffscreenScale(int32_t scaleNum, int32_t scaleDen)
{
    if (scaleDen < 1 || scaleNum < scaleDen) {
        scaleNum = 1;
        scaleDen = 1;
    } else if (scaleNum > GfxMaxSheetFactor * scaleDen) {
        scaleNum = GfxMaxSheetFactor;
        scaleDen = 1;
    }
    g_offscreenNum = scaleNum;
    g_offscreenDen = scaleDen;
}

void GfxSetOverlay(GfxDevice* device, void (*draw)(SDL_Renderer*, const PicturePlacement&, void*), void* user)
{
    if (device == nullptr) return;
    device->overlay = draw;
    device->overlayUser = user;
    // A reach is the overlay's own: given again after it.
    device->overlayReach = nullptr;
}

void GfxSetOverlayReach(GfxDevice* device, int32_t (*reach)(GfxRect*, int32_t, void*))
{
    if (device != nullptr) device->overlayReach = reach;
}

void GfxSetOverlayState(GfxDevice* device, uint64_t state)
{
    if (device != nullptr) device->overlayState = state;
}

void GfxInvalidate(GfxDevice* device)
{
    if (device != nullptr) device->invalid = true;
}

void GfxRedraw(GfxDevice* device)
{
    if (device == nullptr) return;
    device->shownState = ShellState(device);
    // The shown frame's draws are filed again: the placement may be new.
    device->damage->shownFiled = false;
    if (device->hasShown) {
        DrawFrame(device, *device->shown);
        device->shownState.placement = device->placement;
    } else {
        device->placement = CurrentPlacement(device);
        SDL_SetRenderDrawColor(device->renderer, 0, 0, 0, 255);
        SDL_RenderClear(device->renderer);
    }
    if (device->overlay != nullptr) device->overlay(device->renderer, device->placement, device->overlayUser);
    PresentWhole(device);
    ++device->presents;
}

int64_t GfxPresentedFrames(GfxDevice* device)
{
    return device != nullptr ? device->presents : 0;
}

int32_t GfxLastPresented(GfxDevice* device, GfxRect* rects, int32_t capacity)
{
    if (device == nullptr) return 0;
    const int32_t count = device->presentedCount < capacity ? device->presentedCount : capacity;
    for (int32_t i = 0; i < count; ++i) rects[i] = device->presented[i];
    return count;
}

int64_t GfxPresentedInParts(GfxDevice* device)
{
    return device != nullptr ? device->presentsInParts : 0;
}

void CheckDraw(GfxDevice* device, const char* call, int result)
{
    if (result >= 0 || device->window == nullptr || device->drawFailureTold) return;
    device->drawFailureTold = true;
    std::fprintf(stderr, "tolvane: %s failed, the window may not show the game: %s\n", call, SDL_GetError());
}
