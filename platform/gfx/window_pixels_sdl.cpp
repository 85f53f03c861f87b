// Drawing into the window's own picture buffer where the window system
// offers one (platform/window/window.h): SDL's software renderer on a
// surface over the buffer, presents that put the changed rectangles and
// wait for nothing, drawing that waits until the last put has been copied,
// and the buffer following the window's size (on X11 it covers only the
// picture) and, where the window system reads one while the next is drawn
// (Wayland), the one it gives.
#include <SDL.h>

#include "platform/gfx/gfx_internal.h"
#include "platform/window/window_sdl.h"

namespace {

bool WindowPixelSize(GfxDevice* device, int& width, int& height)
{
    SDL_Window* window = GfxWindowSdl(device->window);
    if (window == nullptr) return false;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return width > 0 && height > 0;
}

// The picture's placement in a buffer that lies at (pixels.left,
// pixels.top) in a window of that size.
void PlaceInPixels(GfxDevice* device, int32_t width, int32_t height, const WindowPixels& pixels)
{
    PicturePlacement placement = PlacePicture(width, height);
    placement.left -= pixels.left;
    placement.top -= pixels.top;
    device->pixelsLeft = pixels.left;
    device->pixelsTop = pixels.top;
    device->pixelsPlacement = placement;
}

}  // namespace

SDL_Renderer* CreateWindowPixelsRenderer(GfxDevice* device)
{
    // Only where the software renderer is the one asked for: the
    // environment's SDL_RENDER_DRIVER may name another.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver != nullptr && SDL_strcasecmp(driver, "software") != 0) return nullptr;
    int width = 0;
    int height = 0;
    WindowPixels pixels{};
    if (!WindowPixelSize(device, width, height) || !OpenWindowPixels(device->window, width, height, pixels)) {
        return nullptr;
    }
    PlaceInPixels(device, width, height, pixels);
    device->windowPixels = SDL_CreateRGBSurfaceWithFormatFrom(pixels.pixels, pixels.width, pixels.height, 32,
                                                              pixels.pitch, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* renderer =
        device->windowPixels != nullptr ? SDL_CreateSoftwareRenderer(device->windowPixels) : nullptr;
    if (renderer == nullptr) {
        ReleaseWindowPixels(device);
        return nullptr;
    }
    return renderer;
}

void SyncWindowPixels(GfxDevice* device)
{
    SDL_Surface* surface = device->windowPixels;
    int width = 0;
    int height = 0;
    if (surface == nullptr) return;
    // What is drawn next goes into a buffer the window system is done with.
    WaitWindowPixels();
    if (!WindowPixelSize(device, width, height)) return;
    WindowPixels pixels{};
    if (!OpenWindowPixels(device->window, width, height, pixels)) return;
    // What the window shows around a buffer put elsewhere is not the frame
    // on screen.
    if (pixels.left != device->pixelsLeft || pixels.top != device->pixelsTop) device->invalid = true;
    PlaceInPixels(device, width, height, pixels);
    if (pixels.pixels == surface->pixels && pixels.width == surface->w && pixels.height == surface->h) return;
    // What was drawn into the buffer before goes there first.
    SDL_RenderFlush(device->renderer);
    // The renderer keeps its surface; the surface takes the new buffer.
    surface->pixels = pixels.pixels;
    surface->w = pixels.width;
    surface->h = pixels.height;
    surface->pitch = pixels.pitch;
    SDL_SetClipRect(surface, nullptr);
    // A new buffer holds nothing of the frame on screen; another of the
    // window system's holds it as the last one did.
    if (!pixels.kept) device->invalid = true;
}

void PresentWhole(GfxDevice* device)
{
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(device->renderer, &width, &height);
    device->presentedCount = 1;
    device->presented[0] = GfxRect{0, 0, width, height};
    if (device->windowPixels == nullptr) {
        SDL_RenderPresent(device->renderer);
        return;
    }
    SDL_RenderFlush(device->renderer);
    const GfxRect whole{0, 0, device->windowPixels->w, device->windowPixels->h};
    PutWindowPixels(&whole, 1);
}

void PresentRects(GfxDevice* device, const SDL_Rect* rects, int32_t count)
{
    if (device->windowPixels == nullptr) {
        CheckDraw(device, "SDL_UpdateWindowSurfaceRects",
                  SDL_UpdateWindowSurfaceRects(GfxWindowSdl(device->window), rects, count));
        return;
    }
    GfxRect puts[GfxDamageMaxRects];
    const int32_t n = count < GfxDamageMaxRects ? count : GfxDamageMaxRects;
    for (int32_t i = 0; i < n; ++i) {
        puts[i] = GfxRect{rects[i].x, rects[i].y, rects[i].x + rects[i].w, rects[i].y + rects[i].h};
    }
    PutWindowPixels(puts, n);
}

void ReleaseWindowPixels(GfxDevice* device)
{
    if (device->windowPixels == nullptr) return;
    CloseWindowPixels();
    SDL_FreeSurface(device->windowPixels);
    device->windowPixels = nullptr;
}
