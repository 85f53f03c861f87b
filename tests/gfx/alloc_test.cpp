// A steady tick allocates nothing: this binary replaces the C allocator's
// entry points with counting ones (every operator new ends in malloc) and
// runs the game offscreen on the SDL back end with the real tile sheet and
// font, counting over idle ticks and over a whole move with its cascades.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "board/board.h"
#include "platform/gfx/gfx.h"
#include "render/graphics_objects.h"
#include "tools/sim/script.h"

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* pointer);
}

namespace {

bool g_counting = false;
int64_t g_allocations = 0;

void Count()
{
    if (g_counting) ++g_allocations;
}

}  // namespace

extern "C" {

void* malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size)
{
    Count();
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size)
{
    Count();
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    Count();
    *out = __libc_memalign(alignment, size);
    return *out != nullptr ? 0 : 12;  // ENOMEM
}

void free(void* pointer)
{
    __libc_free(pointer);
}

}  // extern "C"

namespace {

class SteadyTick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(chdir(TOLVANE_SOURCE_DIR "/resources"), 0);
        ASSERT_TRUE(InitD3D(nullptr)) << GfxLastError();
        // Warm-up: the first frames fill SDL's command queue to its size.
        for (int32_t i = 0; i < 60; ++i) {
            GfxInvalidate(g_device);
            SimTick();
        }
    }

    void TearDown() override { Cleanup(); }

    static void StartCounting()
    {
        g_allocations = 0;
        g_counting = true;
    }

    static int64_t StopCounting()
    {
        g_counting = false;
        return g_allocations;
    }
};

TEST_F(SteadyTick, IdleBoardAllocatesNothing)
{
    const int64_t presents = GfxPresentedFrames(g_device);
    StartCounting();
    for (int32_t i = 0; i < 1000; ++i) SimTick();
    const int64_t allocations = StopCounting();
    EXPECT_EQ(allocations, 0);
    // An unchanged board is presented once, then skipped.
    EXPECT_LE(GfxPresentedFrames(g_device) - presents, 1);
}

TEST_F(SteadyTick, IdleBoardDrawnEveryTickAllocatesNothing)
{
    const int64_t presents = GfxPresentedFrames(g_device);
    StartCounting();
    for (int32_t i = 0; i < 1000; ++i) {
        GfxInvalidate(g_device);
        SimTick();
    }
    const int64_t allocations = StopCounting();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(GfxPresentedFrames(g_device) - presents, 1000);
}

TEST_F(SteadyTick, WholeMoveWithItsCascadesAllocatesNothing)
{
    const Board& board = *g_board;
    const int64_t presents = GfxPresentedFrames(g_device);
    int32_t ticks = 0;
    StartCounting();
    SimClick(10);
    SimTick();
    SimClick(11);
    do {
        SimTick();
        ++ticks;
    } while ((board.phaseFrames > 0 || board.inputLocked) && ticks < 100000);
    const int64_t allocations = StopCounting();
    EXPECT_EQ(allocations, 0);
    // The move ran: the slide, vanishing, falling, growing in, with scaled
    // and turned tiles and a changing score, all drawn.
    EXPECT_EQ(board.phase, PhaseIdle);
    EXPECT_GT(ticks, 1000);
    EXPECT_GT(board.score, 10);
    EXPECT_GT(GfxPresentedFrames(g_device) - presents, 1000);
}

}  // namespace
