/* A compositor slow to release, for the game's Wayland present: preloaded
 * into the game (LD_PRELOAD), between it and libwayland-client. Every
 * wl_buffer.release that comes for a buffer the game listens on is held
 * back for TOLVANE_SLOW_RELEASE_MS milliseconds before the game sees it,
 * as from a compositor that reads each buffer that long; a game with every
 * buffer held then has to wait for one. Meanwhile it checks what the game
 * must never do: a buffer's bytes when it is committed are compared with
 * its bytes when its release is handed on, and any difference is a frame
 * drawn into a buffer the compositor held; so is any difference found in a
 * held buffer at a later commit, when it is destroyed or at exit. At exit
 * one line goes to the file TOLVANE_SLOW_RELEASE_REPORT:
 *
 *   commits C releases R waits W buffers B written-while-held X
 *
 * Only the game's own calls pass here: SDL opens libwayland-client itself
 * and calls it directly. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

enum { MaxBuffers = 64, MaxPools = 64, MaxArgs = 20 };

struct Pool {
    struct wl_proxy* proxy;
    const uint8_t* bytes;
    size_t size;
};

struct Buffer {
    struct wl_proxy* proxy;
    const uint8_t* map;  /* its pool's mapping */
    size_t mapSize;
    const struct wl_buffer_listener* listener;
    void* data;
    const uint8_t* bytes;
    size_t size;
    int held;
    uint64_t heldSum;
    int releasePending;
    int64_t releaseDueNs;
};

static struct Pool g_pools[MaxPools];
static struct Buffer g_buffers[MaxBuffers];
static struct wl_proxy* g_attached[MaxBuffers][2];  /* surface, buffer attached since its last commit */
static int64_t g_delayNs = 40 * 1000000LL;
static long g_commits, g_releases, g_waits, g_made, g_written;
/* The game is waiting for a release (a read was refused it), and one has
 * been handed on since. */
static int g_waiting, g_releasedInWait;

static int64_t NowNs(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static uint64_t Sum(const uint8_t* bytes, size_t size)
{
    uint64_t sum = 1469598103934665603ULL;
    const uint64_t* words = (const uint64_t*)bytes;
    for (size_t i = 0; i < size / 8; ++i) sum = (sum ^ words[i]) * 1099511628211ULL;
    return sum;
}

static struct Buffer* BufferOf(struct wl_proxy* proxy)
{
    for (int i = 0; i < MaxBuffers; ++i) {
        if (g_buffers[i].proxy == proxy && proxy != NULL) return &g_buffers[i];
    }
    return NULL;
}

static void OnRelease(void* data, struct wl_buffer* buffer)
{
    (void)buffer;
    struct Buffer* b = data;
    b->releasePending = 1;
    b->releaseDueNs = NowNs() + g_delayNs;
}

static const struct wl_buffer_listener g_releaseListener = {OnRelease};

/* libwayland-client's own definition of name, into a function pointer as
 * POSIX hands functions from dlsym. */
static void Next(void** function, const char* name)
{
    *function = dlsym(RTLD_NEXT, name);
    if (*function == NULL) {
        fprintf(stderr, "tolvane-slow-release: no %s in libwayland-client\n", name);
        abort();
    }
}

__attribute__((constructor)) static void Start(void)
{
    const char* ms = getenv("TOLVANE_SLOW_RELEASE_MS");
    if (ms != NULL && *ms != '\0') g_delayNs = atoll(ms) * 1000000LL;
}

int wl_proxy_add_listener(struct wl_proxy* proxy, void (**implementation)(void), void* data)
{
    static int (*real)(struct wl_proxy*, void (**)(void), void*);
    if (real == NULL) Next((void**)&real, "wl_proxy_add_listener");
    struct Buffer* b = strcmp(wl_proxy_get_class(proxy), "wl_buffer") == 0 ? BufferOf(proxy) : NULL;
    if (b == NULL) return real(proxy, implementation, data);
    b->listener = (const struct wl_buffer_listener*)implementation;
    b->data = data;
    ++g_made;
    return real(proxy, (void (**)(void))&g_releaseListener, b);
}

/* Whether a held buffer still has the bytes it was committed with; once
 * found written, it counts once. */
static void CheckHeld(struct Buffer* b)
{
    if (!b->held || Sum(b->bytes, b->size) == b->heldSum) return;
    ++g_written;
    fprintf(stderr, "tolvane-slow-release: buffer %u was written while the compositor held it\n",
            wl_proxy_get_id(b->proxy));
    b->heldSum = Sum(b->bytes, b->size);
}

static void CheckAllHeld(void)
{
    for (int i = 0; i < MaxBuffers; ++i) {
        if (g_buffers[i].proxy != NULL) CheckHeld(&g_buffers[i]);
    }
}

/* Hands on the releases that are due, after checking the buffers. */
static void Deliver(int all)
{
    const int64_t now = NowNs();
    for (int i = 0; i < MaxBuffers; ++i) {
        struct Buffer* b = &g_buffers[i];
        if (b->proxy == NULL || !b->releasePending || (!all && b->releaseDueNs > now)) continue;
        b->releasePending = 0;
        CheckHeld(b);
        b->held = 0;
        ++g_releases;
        if (g_waiting) g_releasedInWait = 1;
        if (b->listener != NULL && b->listener->release != NULL) {
            b->listener->release(b->data, (struct wl_buffer*)b->proxy);
        }
    }
}

static int64_t EarliestDue(void)
{
    int64_t due = -1;
    for (int i = 0; i < MaxBuffers; ++i) {
        const struct Buffer* b = &g_buffers[i];
        if (b->proxy != NULL && b->releasePending && (due < 0 || b->releaseDueNs < due)) due = b->releaseDueNs;
    }
    return due;
}

int wl_display_dispatch_queue_pending(struct wl_display* display, struct wl_event_queue* queue)
{
    static int (*real)(struct wl_display*, struct wl_event_queue*);
    if (real == NULL) Next((void**)&real, "wl_display_dispatch_queue_pending");
    const int dispatched = real(display, queue);
    if (dispatched >= 0) Deliver(0);
    return dispatched;
}

/* A read prepared while a release is held back: the game is waiting for a
 * buffer. It is refused (the queue has events, as it were) once the
 * earliest is due, as from the slow compositor, so that the game dispatches
 * it; once one has been handed on, the read goes ahead as asked. */
int wl_display_prepare_read_queue(struct wl_display* display, struct wl_event_queue* queue)
{
    static int (*real)(struct wl_display*, struct wl_event_queue*);
    if (real == NULL) Next((void**)&real, "wl_display_prepare_read_queue");
    const int64_t due = EarliestDue();
    if (g_releasedInWait || due < 0) {
        g_waiting = g_releasedInWait = 0;
        return real(display, queue);
    }
    if (!g_waiting) ++g_waits;
    g_waiting = 1;
    const int64_t wait = due - NowNs();
    if (wait > 0) {
        struct timespec sleep = {(time_t)(wait / 1000000000LL), (long)(wait % 1000000000LL)};
        nanosleep(&sleep, NULL);
    }
    errno = EAGAIN;
    return -1;
}

/* What a request of the game's does to the buffers, seen before it goes
 * (a destroyed proxy is gone after) or, for one that makes an object, after
 * with the object made (a pool's fd is still open then). */
static void NoteRequest(const char* kind, struct wl_proxy* proxy, uint32_t opcode, const union wl_argument* args,
                        struct wl_proxy* made)
{
    if (strcmp(kind, "wl_shm") == 0 && opcode == WL_SHM_CREATE_POOL && made != NULL) {
        for (int i = 0; i < MaxPools; ++i) {
            struct Pool* pool = &g_pools[i];
            if (pool->proxy != NULL) continue;
            void* at = mmap(NULL, (size_t)args[2].i, PROT_READ, MAP_SHARED, args[1].h, 0);
            if (at != MAP_FAILED) *pool = (struct Pool){made, at, (size_t)args[2].i};
            return;
        }
    } else if (strcmp(kind, "wl_shm_pool") == 0 && opcode == WL_SHM_POOL_CREATE_BUFFER && made != NULL) {
        /* The game makes one buffer a pool: the buffer takes its mapping. */
        for (int p = 0; p < MaxPools; ++p) {
            struct Pool* pool = &g_pools[p];
            if (pool->proxy != proxy) continue;
            for (int i = 0; i < MaxBuffers; ++i) {
                struct Buffer* b = &g_buffers[i];
                if (b->proxy != NULL) continue;
                *b = (struct Buffer){0};
                b->proxy = made;
                b->map = pool->bytes;
                b->mapSize = pool->size;
                b->bytes = pool->bytes + args[1].i;
                b->size = (size_t)args[3].i * (size_t)args[4].i;
                break;
            }
            *pool = (struct Pool){0};
            return;
        }
    } else if (strcmp(kind, "wl_buffer") == 0 && opcode == WL_BUFFER_DESTROY) {
        struct Buffer* b = BufferOf(proxy);
        if (b == NULL) return;
        CheckHeld(b);
        munmap((void*)b->map, b->mapSize);
        *b = (struct Buffer){0};
    } else if (strcmp(kind, "wl_surface") == 0 && opcode == WL_SURFACE_ATTACH) {
        for (int i = 0; i < MaxBuffers; ++i) {
            if (g_attached[i][0] == proxy || g_attached[i][0] == NULL) {
                g_attached[i][0] = proxy;
                g_attached[i][1] = (struct wl_proxy*)args[0].o;
                return;
            }
        }
    } else if (strcmp(kind, "wl_surface") == 0 && opcode == WL_SURFACE_COMMIT) {
        for (int i = 0; i < MaxBuffers; ++i) {
            if (g_attached[i][0] != proxy) continue;
            struct Buffer* b = BufferOf(g_attached[i][1]);
            g_attached[i][1] = NULL;
            if (b == NULL || b->listener == NULL) return;
            /* Every frame is drawn while the buffers committed before are
             * held: none of them may have changed, this one neither if it
             * was still held. */
            CheckAllHeld();
            b->held = 1;
            b->heldSum = Sum(b->bytes, b->size);
            ++g_commits;
            return;
        }
    } else if (strcmp(kind, "wl_surface") == 0 && opcode == WL_SURFACE_DESTROY) {
        for (int i = 0; i < MaxBuffers; ++i) {
            if (g_attached[i][0] == proxy) g_attached[i][0] = g_attached[i][1] = NULL;
        }
    }
}

struct wl_proxy* wl_proxy_marshal_flags(struct wl_proxy* proxy, uint32_t opcode, const struct wl_interface* interface,
                                        uint32_t version, uint32_t flags, ...)
{
    static struct wl_proxy* (*real)(struct wl_proxy*, uint32_t, const struct wl_interface*, uint32_t, uint32_t,
                                    union wl_argument*);
    if (real == NULL) Next((void**)&real, "wl_proxy_marshal_array_flags");
    /* The proxy's interface, where its requests' signatures are, is the
     * first member of libwayland's wl_proxy (its wl_object's first). */
    const struct wl_interface* own = *(const struct wl_interface* const*)proxy;
    const char* signature = own->methods[opcode].signature;
    union wl_argument args[MaxArgs];
    va_list list;
    va_start(list, flags);
    int n = 0;
    for (const char* c = signature; *c != '\0' && n < MaxArgs; ++c) {
        switch (*c) {
        case 'i': args[n++].i = va_arg(list, int32_t); break;
        case 'u': args[n++].u = va_arg(list, uint32_t); break;
        case 'f': args[n++].f = va_arg(list, wl_fixed_t); break;
        case 's': args[n++].s = va_arg(list, const char*); break;
        case 'o': args[n++].o = va_arg(list, struct wl_object*); break;
        case 'n': args[n++].o = va_arg(list, struct wl_object*); break;
        case 'a': args[n++].a = va_arg(list, struct wl_array*); break;
        case 'h': args[n++].h = va_arg(list, int32_t); break;
        default: break;
        }
    }
    va_end(list);
    const char* kind = wl_proxy_get_class(proxy);
    const int makes = interface != NULL;
    if (!makes) NoteRequest(kind, proxy, opcode, args, NULL);
    struct wl_proxy* made = real(proxy, opcode, interface, version, flags, args);
    if (makes) NoteRequest(kind, proxy, opcode, args, made);
    return made;
}

__attribute__((destructor)) static void Report(void)
{
    const char* path = getenv("TOLVANE_SLOW_RELEASE_REPORT");
    FILE* file = path != NULL ? fopen(path, "w") : NULL;
    if (file == NULL) return;
    CheckAllHeld();
    fprintf(file, "commits %ld releases %ld waits %ld buffers %ld written-while-held %ld\n", g_commits, g_releases,
            g_waits, g_made, g_written);
    fclose(file);
}
