// The window's picture buffer on X11: a shared-memory image the X server
// copies from, put on screen in parts. SDL's own window surface waits for
// the server's reply (XSync) after every present, a second sleep a tick;
// the puts here are only sent, and the buffer is drawn into again only once
// the server has said (ShmCompletion) that it has copied the last put. The
// puts go over a connection of the buffer's own, so that the server's word
// wakes nobody: the next frame finds it waiting, and sleeps for it only
// when the server is slower than a tick. The buffer covers only the
// picture; the server fills the margins beside it black at every whole
// present. Apart from the rest of the window layer, as X11's headers
// define names (None, Status) that the game's use too.
// The game's headers first: X11's macros (None) would break them.
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <ctime>

namespace {

struct Buffer {
    Display* display;  // the buffer's own connection
    Window window;
    GC gc;
    XImage* image;
    XShmSegmentInfo segment;
    bool attached;
    int32_t putsPending;  // presents whose last put's completion has not come yet
    // Where the buffer lies in the window, and the window's size.
    int32_t left;
    int32_t top;
    int32_t windowWidth;
    int32_t windowHeight;
};

Buffer g_buffer{};
bool g_attachFailed = false;
// The buffer's own connection to the window's X server, opened with the
// first buffer and kept until the buffer is closed.
Display* g_connection = nullptr;
// The longest the next frame waits for the server to copy the last put:
// past it the frame is drawn all the same, as a stopped server shows
// nothing either way.
constexpr int64_t CompletionWaitNs = 1000000000;

int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int OnAttachError(Display*, XErrorEvent*)
{
    g_attachFailed = true;
    return 0;
}

void Release()
{
    Buffer& b = g_buffer;
    if (b.display == nullptr) return;
    // The server may still be copying from the segment.
    XSync(b.display, False);
    if (b.attached) XShmDetach(b.display, &b.segment);
    if (b.segment.shmaddr != nullptr) shmdt(b.segment.shmaddr);
    if (b.image != nullptr) {
        b.image->data = nullptr;
        XDestroyImage(b.image);
    }
    if (b.gc != nullptr) XFreeGC(b.display, b.gc);
    XSync(b.display, False);
    // The completions of the puts just waited for.
    XEvent event;
    const int completion = XShmGetEventBase(b.display) + ShmCompletion;
    while (XCheckTypedEvent(b.display, completion, &event)) {
    }
    g_buffer = Buffer{};
}

// The window's visual, when its pixels are 32 bits with red, green and
// blue a byte each, as the game draws them.
Visual* PlainVisual(Display* display, Window window, int& depth)
{
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0) return nullptr;
    Visual* visual = attributes.visual;
    depth = attributes.depth;
    if (visual == nullptr || (depth != 24 && depth != 32) || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF) {
        return nullptr;
    }
    return visual;
}

bool Make(Display* display, Window window, int32_t width, int32_t height)
{
    int depth = 0;
    Visual* visual = PlainVisual(display, window, depth);
    if (visual == nullptr || XShmQueryExtension(display) == False) return false;
    // In place: the image keeps a pointer to its segment's description.
    g_buffer = Buffer{};
    Buffer& b = g_buffer;
    b.display = display;
    b.window = window;
    b.segment.shmid = -1;
    b.image = XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &b.segment,
                              static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (b.image == nullptr || b.image->bits_per_pixel != 32) {
        if (b.image != nullptr) XDestroyImage(b.image);
        g_buffer = Buffer{};
        return false;
    }
    const size_t bytes = static_cast<size_t>(b.image->bytes_per_line) * static_cast<size_t>(height);
    b.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (b.segment.shmid >= 0) {
        void* at = shmat(b.segment.shmid, nullptr, 0);
        b.segment.shmaddr = at != reinterpret_cast<void*>(-1) ? static_cast<char*>(at) : nullptr;
        // Gone with the last detach, whatever ends the game from here on:
        // marked at once, before the round trips of the server's attach.
        // Linux lets the server attach a segment so marked.
        shmctl(b.segment.shmid, IPC_RMID, nullptr);
    }
    if (b.segment.shmaddr != nullptr) {
        b.image->data = b.segment.shmaddr;
        b.segment.readOnly = False;
        // A server on another machine refuses the segment: the error is
        // caught here, and the window surface is the way then.
        g_attachFailed = false;
        XSync(display, False);
        int (*before)(Display*, XErrorEvent*) = XSetErrorHandler(OnAttachError);
        b.attached = XShmAttach(display, &b.segment) != False;
        XSync(display, False);
        XSetErrorHandler(before);
        if (g_attachFailed) b.attached = false;
    }
    if (b.attached) b.gc = XCreateGC(display, window, 0, nullptr);
    if (!b.attached || b.gc == nullptr) {
        Release();
        return false;
    }
    return true;
}

// The window around the buffer, black: the GC's foreground is pixel 0, as
// black is in the buffer.
void FillMargins(const Buffer& b)
{
    const int32_t right = b.left + b.image->width;
    const int32_t bottom = b.top + b.image->height;
    const int32_t margins[4][4] = {
        {0, 0, b.windowWidth, b.top},
        {0, bottom, b.windowWidth, b.windowHeight - bottom},
        {0, b.top, b.left, b.image->height},
        {right, b.top, b.windowWidth - right, b.image->height},
    };
    XRectangle drawn[4];
    int n = 0;
    for (const auto& m : margins) {
        if (m[2] <= 0 || m[3] <= 0) continue;
        drawn[n++] = XRectangle{static_cast<short>(m[0]), static_cast<short>(m[1]),
                                static_cast<unsigned short>(m[2]), static_cast<unsigned short>(m[3])};
    }
    if (n > 0) XFillRectangles(b.display, b.window, b.gc, drawn, n);
}

}  // namespace

bool OpenX11Pixels(SDL_Window* window, int32_t windowWidth, int32_t windowHeight, WindowPixels& pixels)
{
    Buffer& b = g_buffer;
    bool kept = true;
    // The margins need no pixels of the game's: the server fills them.
    const PicturePlacement picture = PlacePicture(windowWidth, windowHeight);
    const int32_t width = picture.width;
    const int32_t height = picture.height;
    if (b.image == nullptr || b.image->width != width || b.image->height != height) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
            return false;
        }
        Release();
        if (g_connection == nullptr) g_connection = XOpenDisplay(DisplayString(info.info.x11.display));
        if (g_connection == nullptr || !Make(g_connection, info.info.x11.window, width, height)) return false;
        kept = false;
    }
    b.left = picture.left;
    b.top = picture.top;
    b.windowWidth = windowWidth;
    b.windowHeight = windowHeight;
    pixels = WindowPixels{b.image->data, b.image->width, b.image->height, b.image->bytes_per_line,
                          kept, picture.left, picture.top};
    return true;
}

void PutX11Pixels(const GfxRect* rects, int32_t count)
{
    Buffer& b = g_buffer;
    if (b.image == nullptr) return;
    // The server copies the puts in order: the last one's completion says
    // it is done with them all.
    int32_t last = -1;
    bool whole = false;
    for (int32_t i = 0; i < count; ++i) {
        if (rects[i].right > rects[i].left && rects[i].bottom > rects[i].top) last = i;
        whole = whole || (rects[i].left <= 0 && rects[i].top <= 0 && rects[i].right >= b.image->width &&
                          rects[i].bottom >= b.image->height);
    }
    if (whole) FillMargins(b);
    for (int32_t i = 0; i <= last; ++i) {
        const GfxRect& r = rects[i];
        const int32_t left = r.left > 0 ? r.left : 0;
        const int32_t top = r.top > 0 ? r.top : 0;
        const int32_t right = r.right < b.image->width ? r.right : b.image->width;
        const int32_t bottom = r.bottom < b.image->height ? r.bottom : b.image->height;
        if (right <= left || bottom <= top) {
            if (i == last) last = -1;
            continue;
        }
        XShmPutImage(b.display, b.window, b.gc, b.image, left, top, b.left + left, b.top + top,
                     static_cast<unsigned>(right - left),
                     static_cast<unsigned>(bottom - top), i == last ? True : False);
    }
    if (last >= 0) ++b.putsPending;
    XFlush(b.display);
}

void WaitX11Pixels()
{
    Buffer& b = g_buffer;
    if (b.image == nullptr || b.putsPending == 0) return;
    const int completion = XShmGetEventBase(b.display) + ShmCompletion;
    const int64_t untilNs = NowNs() + CompletionWaitNs;
    XEvent event;
    for (;;) {
        // Reads what has come without waiting for more.
        XEventsQueued(b.display, QueuedAfterReading);
        while (b.putsPending > 0 && XCheckTypedEvent(b.display, completion, &event)) --b.putsPending;
        if (b.putsPending == 0) return;
        const int64_t leftNs = untilNs - NowNs();
        if (leftNs <= 0) {
            // Drawn all the same; the completions still to come are taken
            // by the next wait.
            return;
        }
        pollfd connection{ConnectionNumber(b.display), POLLIN, 0};
        timespec timeout{};
        timeout.tv_sec = static_cast<time_t>(leftNs / 1000000000);
        timeout.tv_nsec = static_cast<long>(leftNs % 1000000000);
        ppoll(&connection, 1, &timeout, nullptr);
    }
}

void CloseX11Pixels()
{
    Release();
    if (g_connection != nullptr) {
        XCloseDisplay(g_connection);
        g_connection = nullptr;
    }
}
