// Stand-ins for what the game's cascade cannot do without on X11, each doing
// only that, on the game's schedule of a tick every 17 ms: the share of a
// core below which the cascade cannot go, measured beside the game by
// tools/measure-window.py --floor. Not installed.
//
//   tolvane-floor tick                  wakes every 17 ms, nothing else
//   tolvane-floor window W H            an SDL window of W by H (0 0: fullscreen),
//                                       each tick waited for on its X connection,
//                                       SDL's events pumped every 100 ms, as the
//                                       game waits
//   tolvane-floor put W H PW PH         the window and a shared-memory image of
//                                       its size on a connection of its own: each
//                                       tick one put of PW by PH pixels, flushed,
//                                       the next put once the server has said it
//                                       copied the last, as the game presents
//
// Runs until SIGTERM or SIGINT.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

constexpr int64_t TickNs = 17000000;
constexpr int64_t PumpNs = 100000000;

volatile std::sig_atomic_t g_stop = 0;

void OnStop(int)
{
    g_stop = 1;
}

int64_t NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

timespec Span(int64_t ns)
{
    if (ns < 0) ns = 0;
    timespec span{};
    span.tv_sec = static_cast<time_t>(ns / 1000000000);
    span.tv_nsec = static_cast<long>(ns % 1000000000);
    return span;
}

int Tick()
{
    int64_t due = NowNs();
    while (g_stop == 0) {
        due += TickNs;
        const timespec at = Span(due);
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
    }
    return 0;
}

// The image the puts copy from, on a connection of its own.
struct Buffer {
    Display* display;
    Window window;
    GC gc;
    XImage* image;
    XShmSegmentInfo segment;
    int completion;
    bool pending;
};

bool MakeBuffer(const char* displayName, Window window, int32_t width, int32_t height, Buffer& b)
{
    b.display = XOpenDisplay(displayName);
    if (b.display == nullptr || XShmQueryExtension(b.display) == False) return false;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(b.display, window, &attributes) == 0) return false;
    b.window = window;
    b.image = XShmCreateImage(b.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                              nullptr, &b.segment, static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (b.image == nullptr) return false;
    const size_t bytes = static_cast<size_t>(b.image->bytes_per_line) * static_cast<size_t>(height);
    b.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (b.segment.shmid < 0) return false;
    void* at = shmat(b.segment.shmid, nullptr, 0);
    shmctl(b.segment.shmid, IPC_RMID, nullptr);
    if (at == reinterpret_cast<void*>(-1)) return false;
    b.segment.shmaddr = static_cast<char*>(at);
    b.segment.readOnly = False;
    b.image->data = b.segment.shmaddr;
    // Something to see: the game's clear colour.
    for (size_t i = 0; i < bytes / 4; ++i) reinterpret_cast<uint32_t*>(b.image->data)[i] = 0xFF5987B2u;
    if (XShmAttach(b.display, &b.segment) == False) return false;
    b.gc = XCreateGC(b.display, window, 0, nullptr);
    XSync(b.display, False);
    b.completion = XShmGetEventBase(b.display) + ShmCompletion;
    return b.gc != nullptr;
}

// Takes the server's word for the last put, should it have come; once it
// has, no more is read (a look that finds nothing reads the connection).
void TakeCompletions(Buffer& b)
{
    XEventsQueued(b.display, QueuedAfterReading);
    XEvent event;
    while (b.pending && XCheckTypedEvent(b.display, b.completion, &event)) b.pending = false;
}

int RunWindow(int32_t width, int32_t height, int32_t putWidth, int32_t putHeight)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "tolvane-floor: %s\n", SDL_GetError());
        return 1;
    }
    const Uint32 flags = width == 0 ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    SDL_Window* window = SDL_CreateWindow("Tolvane floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          width == 0 ? 640 : width, height == 0 ? 480 : height, flags);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        std::fprintf(stderr, "tolvane-floor: no X11 window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Display* display = info.info.x11.display;
    // Mapped and sized before the buffer is made at its size.
    for (int i = 0; i < 50; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    Buffer buffer{};
    const bool puts = putWidth > 0 && putHeight > 0;
    if (puts) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (putWidth > w) putWidth = w;
        if (putHeight > h) putHeight = h;
        if (!MakeBuffer(DisplayString(display), info.info.x11.window, w, h, buffer)) {
            std::fprintf(stderr, "tolvane-floor: no shared-memory image\n");
            SDL_Quit();
            return 1;
        }
    }
    int64_t due = NowNs();
    int64_t pumped = due;
    while (g_stop == 0) {
        due += TickNs;
        // One sleep on the connection until the tick is due or an event
        // comes; SDL reads the connection only then, or every 100 ms.
        for (;;) {
            if (XEventsQueued(display, QueuedAlready) == 0) {
                pollfd connection{ConnectionNumber(display), POLLIN, 0};
                const timespec left = Span(due - NowNs());
                if (ppoll(&connection, 1, &left, nullptr) == 0) break;
            }
            if (g_stop != 0) break;
            SDL_PumpEvents();
            pumped = NowNs();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            if (NowNs() >= due) break;
        }
        if (NowNs() - pumped >= PumpNs) {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            pumped = NowNs();
        }
        if (puts) {
            if (buffer.pending) TakeCompletions(buffer);
            if (!buffer.pending) {
                XShmPutImage(buffer.display, buffer.window, buffer.gc, buffer.image, 0, 0, 0, 0,
                             static_cast<unsigned>(putWidth), static_cast<unsigned>(putHeight), True);
                buffer.pending = true;
            }
            XFlush(buffer.display);
        }
    }
    if (puts) {
        XSync(buffer.display, False);
        XShmDetach(buffer.display, &buffer.segment);
        shmdt(buffer.segment.shmaddr);
        buffer.image->data = nullptr;
        XDestroyImage(buffer.image);
        XFreeGC(buffer.display, buffer.gc);
        XCloseDisplay(buffer.display);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int Usage()
{
    std::fprintf(stderr, "usage: tolvane-floor tick | window W H | put W H PW PH\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);
    if (argc == 2 && std::strcmp(argv[1], "tick") == 0) return Tick();
    if (argc == 4 && std::strcmp(argv[1], "window") == 0) {
        return RunWindow(std::atoi(argv[2]), std::atoi(argv[3]), 0, 0);
    }
    if (argc == 6 && std::strcmp(argv[1], "put") == 0) {
        return RunWindow(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
    }
    return Usage();
}
