// The window's picture buffers on Wayland: shared memory (wl_shm) on a
// surface of the game's own, a subsurface just over SDL's surface of the
// window and of its size, committed with only the changed rectangles
// damaged, so that neither SDL's OpenGL fallback nor a whole frame's copy
// is needed. The compositor reads a buffer from its commit until it
// releases it; each frame is drawn into one it does not hold, after what
// the frames it missed changed is copied into it from the latest
// (buffer_ring.h). The buffers' events come on a queue of their own,
// dispatched here, while SDL's pump reads the connection.
//
// The picture is not on SDL's surface because SDL damages the whole of that
// at each frame callback, which would have the compositor draw the whole
// window again at every commit. SDL's surface keeps a black buffer of the
// window's pixels that is never drawn into; it takes the pointer and the
// keys (the picture's surface takes no input), and it is committed again
// whenever the window's state changes, since libdecor's title bar lies on
// subsurfaces of it whose drawing shows only with its commit. SDL sizes
// the window's pixels to the output's scale: a whole one is the picture
// surface's buffer scale, a fractional one (SDL's own surface then goes
// through a viewport) a viewport to the window's size on the picture's.
// Without a subcompositor the picture goes on SDL's surface itself.
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#include <cstring>

#include "platform/window/buffer_ring.h"
#include "viewporter-client.h"

namespace {

struct Shm {
    wl_buffer* buffer;
    uint8_t* pixels;
};

struct Present {
    wl_display* display;
    GfxWindow* window;
    wl_surface* windowSurface;  // SDL's
    wl_surface* surface;        // the picture's: its own, or SDL's
    wl_subsurface* subsurface;
    wp_viewport* viewport;
    wl_event_queue* queue;
    wl_display* wrapper;
    wl_registry* registry;
    wl_shm* shm;
    wl_compositor* compositor;
    wl_subcompositor* subcompositor;
    wp_viewporter* viewporter;
    // SDL's surface's black buffer under the picture, never mapped here.
    wl_buffer* base;
    // SDL's surface is to be committed with the next picture: it has a new
    // buffer, or the window's state changed since changesSeen.
    bool windowCommitDue;
    int64_t changesSeen;
    int32_t width;
    int32_t height;
    int32_t pitch;
    // The window's size in units that the picture's surface shows.
    int32_t unitsWidth;
    int32_t unitsHeight;
    Shm shms[RingMaxBuffers];
    BufferRing ring;
};

Present g_present{};
// Rectangles one commit damages; more damage the whole picture.
constexpr int32_t PutMaxRects = 64;
// The release listener's data: which buffer it is.
const int32_t g_index[RingMaxBuffers] = {0, 1, 2};

void OnRelease(void* data, wl_buffer*)
{
    NoteRingReleased(g_present.ring, *static_cast<const int32_t*>(data));
}

const wl_buffer_listener g_releaseListener = {OnRelease};

template <typename Proxy>
void Bind(Proxy*& proxy, wl_registry* registry, uint32_t name, const wl_interface& kind, uint32_t version)
{
    if (proxy == nullptr) proxy = static_cast<Proxy*>(wl_registry_bind(registry, name, &kind, version));
}

void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    Present& p = g_present;
    if (std::strcmp(interface, wl_shm_interface.name) == 0) {
        Bind(p.shm, registry, name, wl_shm_interface, 1);
    } else if (std::strcmp(interface, wl_compositor_interface.name) == 0 &&
               version >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
        Bind(p.compositor, registry, name, wl_compositor_interface, WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION);
    } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0) {
        Bind(p.subcompositor, registry, name, wl_subcompositor_interface, 1);
    } else if (std::strcmp(interface, wp_viewporter_interface.name) == 0) {
        Bind(p.viewporter, registry, name, wp_viewporter_interface, 1);
    }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener g_registryListener = {OnGlobal, OnGlobalRemove};

size_t Bytes()
{
    return static_cast<size_t>(g_present.pitch) * static_cast<size_t>(g_present.height);
}

void FreeBuffers()
{
    Present& p = g_present;
    for (Shm& shm : p.shms) {
        if (shm.buffer != nullptr) wl_buffer_destroy(shm.buffer);
        if (shm.pixels != nullptr) munmap(shm.pixels, Bytes());
        shm = Shm{};
    }
    ResetRing(p.ring);
}

template <typename Proxy>
void Destroy(Proxy*& proxy, void (*destroy)(Proxy*))
{
    if (proxy != nullptr) destroy(proxy);
    proxy = nullptr;
}

void Disconnect()
{
    Present& p = g_present;
    if (p.display == nullptr) return;
    FreeBuffers();
    Destroy(p.base, wl_buffer_destroy);
    Destroy(p.viewport, wp_viewport_destroy);
    Destroy(p.subsurface, wl_subsurface_destroy);
    if (p.surface != p.windowSurface) Destroy(p.surface, wl_surface_destroy);
    Destroy(p.viewporter, wp_viewporter_destroy);
    Destroy(p.subcompositor, wl_subcompositor_destroy);
    Destroy(p.compositor, wl_compositor_destroy);
    Destroy(p.shm, wl_shm_destroy);
    Destroy(p.registry, wl_registry_destroy);
    if (p.wrapper != nullptr) wl_proxy_wrapper_destroy(p.wrapper);
    wl_display_flush(p.display);
    if (p.queue != nullptr) wl_event_queue_destroy(p.queue);
    g_present = Present{};
}

// The picture's own surface over SDL's, or none (the picture then goes on
// SDL's surface).
void MakePictureSurface()
{
    Present& p = g_present;
    if (p.compositor == nullptr || p.subcompositor == nullptr) return;
    wl_surface* surface = wl_compositor_create_surface(p.compositor);
    wl_region* none = wl_compositor_create_region(p.compositor);
    wl_subsurface* subsurface = surface != nullptr && none != nullptr
                                    ? wl_subcompositor_get_subsurface(p.subcompositor, surface, p.windowSurface)
                                    : nullptr;
    if (subsurface == nullptr) {
        if (none != nullptr) wl_region_destroy(none);
        if (surface != nullptr) wl_surface_destroy(surface);
        return;
    }
    // The pointer goes through to SDL's surface.
    wl_surface_set_input_region(surface, none);
    wl_region_destroy(none);
    wl_subsurface_set_position(subsurface, 0, 0);
    // Its commits show at once, not with SDL's surface's.
    wl_subsurface_set_desync(subsurface);
    p.surface = surface;
    p.subsurface = subsurface;
}

bool Connect(GfxWindow* window, wl_display* display, wl_surface* surface)
{
    Present& p = g_present;
    p = Present{};
    ResetRing(p.ring);
    p.display = display;
    p.window = window;
    p.windowSurface = surface;
    p.surface = surface;
    p.changesSeen = window->stateChanges;
    p.queue = wl_display_create_queue(display);
    p.wrapper = p.queue != nullptr ? static_cast<wl_display*>(wl_proxy_create_wrapper(display)) : nullptr;
    if (p.wrapper == nullptr) {
        Disconnect();
        return false;
    }
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(p.wrapper), p.queue);
    p.registry = wl_display_get_registry(p.wrapper);
    if (p.registry != nullptr) wl_registry_add_listener(p.registry, &g_registryListener, nullptr);
    if (p.registry == nullptr || wl_display_roundtrip_queue(display, p.queue) < 0 || p.shm == nullptr) {
        Disconnect();
        return false;
    }
    MakePictureSurface();
    return true;
}

// A buffer of the picture's size in shared memory of its own; mapped here
// when pixels is given, else left as it was made, black.
wl_buffer* MakeShm(uint8_t** pixels)
{
    Present& p = g_present;
    const size_t bytes = Bytes();
    const int fd = memfd_create("tolvane-picture", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    void* at = nullptr;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0 ||
        (pixels != nullptr && (at = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)) == MAP_FAILED)) {
        close(fd);
        return nullptr;
    }
    wl_shm_pool* pool = wl_shm_create_pool(p.shm, fd, static_cast<int32_t>(bytes));
    close(fd);
    wl_buffer* buffer =
        pool != nullptr ? wl_shm_pool_create_buffer(pool, 0, p.width, p.height, p.pitch, WL_SHM_FORMAT_XRGB8888)
                        : nullptr;
    if (pool != nullptr) wl_shm_pool_destroy(pool);
    if (buffer == nullptr) {
        if (at != nullptr) munmap(at, bytes);
        return nullptr;
    }
    if (pixels != nullptr) *pixels = static_cast<uint8_t*>(at);
    return buffer;
}

bool MakeBuffer(int32_t index)
{
    Present& p = g_present;
    uint8_t* pixels = nullptr;
    wl_buffer* buffer = MakeShm(&pixels);
    if (buffer == nullptr) return false;
    wl_buffer_add_listener(buffer, &g_releaseListener, const_cast<int32_t*>(&g_index[index]));
    p.shms[index] = Shm{buffer, pixels};
    NoteRingMade(p.ring, index);
    return true;
}

// SDL's surface at the picture's new size: a black buffer of SDL's own
// pixel size under the picture, which maps the window (a window SDL made
// without OpenGL has none) and gives it its size, committed with the next
// picture.
bool MakeBase()
{
    Present& p = g_present;
    if (p.subsurface == nullptr) return true;
    wl_buffer* base = MakeShm(nullptr);
    if (base == nullptr) return false;
    wl_surface_attach(p.windowSurface, base, 0, 0);
    wl_surface_damage_buffer(p.windowSurface, 0, 0, p.width, p.height);
    // The old one is never written: the compositor may keep showing it
    // until the commit.
    Destroy(p.base, wl_buffer_destroy);
    p.base = base;
    p.windowCommitDue = true;
    return true;
}

// The picture's surface over the window's size in units: at a whole scale
// of its pixels as the buffer scale, else through the viewport.
void PlacePicture(SDL_Window* window)
{
    Present& p = g_present;
    int units = 0;
    int unitsHeight = 0;
    SDL_GetWindowSize(window, &units, &unitsHeight);
    if (p.subsurface == nullptr || units < 1 || unitsHeight < 1 ||
        (units == p.unitsWidth && unitsHeight == p.unitsHeight)) {
        return;
    }
    p.unitsWidth = units;
    p.unitsHeight = unitsHeight;
    const int32_t scale = p.width / units;
    const bool whole = scale >= 1 && p.width == units * scale && p.height == unitsHeight * scale;
    if (whole || p.viewporter == nullptr) {
        if (p.viewport != nullptr) wp_viewport_set_destination(p.viewport, -1, -1);
        wl_surface_set_buffer_scale(p.surface, whole ? scale : 1);
        return;
    }
    if (p.viewport == nullptr) p.viewport = wp_viewporter_get_viewport(p.viewporter, p.surface);
    wl_surface_set_buffer_scale(p.surface, 1);
    wp_viewport_set_destination(p.viewport, units, unitsHeight);
}

// Sleeps until the compositor's next events are read, and dispatches the
// buffers' among them. False when the connection has failed.
bool AwaitRelease()
{
    Present& p = g_present;
    while (wl_display_prepare_read_queue(p.display, p.queue) != 0) {
        if (wl_display_dispatch_queue_pending(p.display, p.queue) < 0) return false;
    }
    // A release among the events just dispatched: nothing to sleep for.
    if (ChooseRingBuffer(p.ring) >= 0) {
        wl_display_cancel_read(p.display);
        return true;
    }
    wl_display_flush(p.display);
    pollfd connection{wl_display_get_fd(p.display), POLLIN, 0};
    const int ready = poll(&connection, 1, 1000);
    if (ready > 0) {
        if (wl_display_read_events(p.display) < 0) return false;
    } else {
        wl_display_cancel_read(p.display);
        if (ready < 0 && errno != EINTR) return false;
    }
    return wl_display_dispatch_queue_pending(p.display, p.queue) >= 0;
}

void CopyRect(uint8_t* to, const uint8_t* from, const GfxRect& rect)
{
    const Present& p = g_present;
    const int32_t left = rect.left > 0 ? rect.left : 0;
    const int32_t top = rect.top > 0 ? rect.top : 0;
    const int32_t right = rect.right < p.width ? rect.right : p.width;
    const int32_t bottom = rect.bottom < p.height ? rect.bottom : p.height;
    if (right <= left || bottom <= top) return;
    const size_t rowBytes = static_cast<size_t>(right - left) * 4;
    for (int32_t y = top; y < bottom; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(p.pitch) + static_cast<size_t>(left) * 4;
        std::memcpy(to + at, from + at, rowBytes);
    }
}

// The buffer the next frame is drawn into, holding the picture last
// committed; -1 when none can be had.
int32_t TakeBuffer()
{
    Present& p = g_present;
    if (wl_display_dispatch_queue_pending(p.display, p.queue) < 0) return -1;
    int32_t index = ChooseRingBuffer(p.ring);
    while (index < 0) {
        if (!AwaitRelease()) return -1;
        index = ChooseRingBuffer(p.ring);
    }
    if (!p.ring.buffers[index].exists && !MakeBuffer(index)) return -1;
    const int32_t latest = p.ring.latest;
    const RingBuffer& buffer = p.ring.buffers[index];
    if (latest >= 0 && latest != index) {
        if (buffer.missesAll) {
            std::memcpy(p.shms[index].pixels, p.shms[latest].pixels, Bytes());
        } else {
            for (int32_t i = 0; i < buffer.missingCount; ++i) {
                CopyRect(p.shms[index].pixels, p.shms[latest].pixels, buffer.missing[i]);
            }
        }
    }
    NoteRingCaughtUp(p.ring, index);
    return index;
}

}  // namespace

bool OpenWaylandPixels(GfxWindow* window, int32_t width, int32_t height, WindowPixels& pixels)
{
    Present& p = g_present;
    if (p.display == nullptr) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window->sdlWindow, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_WAYLAND ||
            !Connect(window, info.info.wl.display, info.info.wl.surface)) {
            return false;
        }
    }
    if (width != p.width || height != p.height) {
        FreeBuffers();
        p.width = width;
        p.height = height;
        p.pitch = width * 4;
        p.unitsWidth = p.unitsHeight = 0;
        if (!MakeBase()) {
            p.width = p.height = 0;
            return false;
        }
    }
    PlacePicture(window->sdlWindow);
    // A buffer made before any commit at this size is black; after one it
    // is a copy of the latest.
    const bool kept = p.ring.latest >= 0;
    const int32_t index = TakeBuffer();
    if (index < 0) return false;
    pixels = WindowPixels{p.shms[index].pixels, p.width, p.height, p.pitch, kept, 0, 0};
    return true;
}

void PutWaylandPixels(const GfxRect* rects, int32_t count)
{
    Present& p = g_present;
    const int32_t index = p.ring.drawing;
    if (p.display == nullptr || index < 0 || p.ring.buffers[index].held) return;
    const bool byBuffer =
        wl_proxy_get_version(reinterpret_cast<wl_proxy*>(p.surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION;
    GfxRect put[PutMaxRects];
    int32_t n = 0;
    bool tooMany = false;
    for (int32_t i = 0; i < count; ++i) {
        const GfxRect& r = rects[i];
        const GfxRect clipped{r.left > 0 ? r.left : 0, r.top > 0 ? r.top : 0, r.right < p.width ? r.right : p.width,
                              r.bottom < p.height ? r.bottom : p.height};
        if (clipped.right <= clipped.left || clipped.bottom <= clipped.top) continue;
        if (n == PutMaxRects) {
            tooMany = true;
            break;
        }
        put[n++] = clipped;
        if (byBuffer) {
            wl_surface_damage_buffer(p.surface, clipped.left, clipped.top, clipped.right - clipped.left,
                                     clipped.bottom - clipped.top);
        }
    }
    if (n == 0) return;
    if (tooMany) {
        // More than are kept: the whole picture is damaged and missed.
        put[0] = GfxRect{0, 0, p.width, p.height};
        n = 1;
        if (byBuffer) wl_surface_damage_buffer(p.surface, 0, 0, p.width, p.height);
    }
    if (!byBuffer) wl_surface_damage(p.surface, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_attach(p.surface, p.shms[index].buffer, 0, 0);
    wl_surface_commit(p.surface);
    // After the picture, so that a new size shows with its picture; and
    // whenever the window's state changed, for libdecor's title bar.
    if (p.subsurface != nullptr && (p.windowCommitDue || p.window->stateChanges != p.changesSeen)) {
        wl_surface_commit(p.windowSurface);
        p.windowCommitDue = false;
        p.changesSeen = p.window->stateChanges;
    }
    wl_display_flush(p.display);
    NoteRingCommitted(p.ring, index, put, n);
}

void CloseWaylandPixels()
{
    Disconnect();
}
