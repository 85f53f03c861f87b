// The choice of the picture buffer to draw into where the window system
// reads a committed buffer until it releases it: against fake compositors
// that release at once, late, out of order or only when made to, a frame
// is never drawn into a held buffer, what a held buffer showed stays as
// committed until its release, and every buffer drawn into holds the
// picture on screen before the frame's changes go in.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/window/buffer_ring.h"

namespace {

constexpr int32_t Width = 24;
constexpr int32_t Height = 16;

using Picture = std::vector<uint32_t>;

struct Compositor {
    const char* name;
    // How many later commits a buffer stays held after its own; -1: held
    // until the game has to wait for one.
    int32_t holdFor;
    // Whether the oldest held buffer goes first, or the newest.
    bool newestFirst;
    // Rectangles a frame changes; more than a buffer keeps of what it
    // missed, for some.
    int32_t rectsPerFrame;
};

struct Held {
    int32_t index;
    int32_t releaseAfter;  // commits still to come before the release
    Picture shown;         // the buffer as committed
};

uint32_t g_seed = 1;

int32_t Next(int32_t below)
{
    g_seed = g_seed * 1103515245u + 12345u;
    return static_cast<int32_t>((g_seed >> 16) % static_cast<uint32_t>(below));
}

void Fill(Picture& picture, const GfxRect& r, uint32_t value)
{
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) picture[static_cast<size_t>(y * Width + x)] = value;
    }
}

void CopyRect(Picture& to, const Picture& from, const GfxRect& r)
{
    for (int32_t y = r.top < 0 ? 0 : r.top; y < r.bottom && y < Height; ++y) {
        for (int32_t x = r.left < 0 ? 0 : r.left; x < r.right && x < Width; ++x) {
            to[static_cast<size_t>(y * Width + x)] = from[static_cast<size_t>(y * Width + x)];
        }
    }
}

class BufferRingTest : public ::testing::TestWithParam<Compositor> {};

TEST_P(BufferRingTest, NeverDrawsIntoAHeldBufferAndEveryFrameStartsFromTheScreen)
{
    const Compositor& compositor = GetParam();
    g_seed = 20270103;
    BufferRing ring;
    ResetRing(ring);
    Picture buffers[RingMaxBuffers];
    Picture screen(static_cast<size_t>(Width * Height), 0);
    std::deque<Held> held;
    int32_t waits = 0;
    auto release = [&](size_t at) {
        const Held h = held[at];
        // Nothing wrote into the buffer while the compositor read it.
        ASSERT_EQ(buffers[h.index], h.shown) << "buffer " << h.index << " changed while held";
        held.erase(held.begin() + static_cast<std::ptrdiff_t>(at));
        NoteRingReleased(ring, h.index);
    };
    for (int32_t frame = 0; frame < 400; ++frame) {
        int32_t index = ChooseRingBuffer(ring);
        while (index < 0) {
            // The game waits until the compositor lets one go.
            ASSERT_FALSE(held.empty());
            ++waits;
            release(compositor.newestFirst ? held.size() - 1 : 0);
            if (HasFatalFailure()) return;
            index = ChooseRingBuffer(ring);
        }
        ASSERT_LT(index, RingMaxBuffers);
        ASSERT_FALSE(ring.buffers[index].exists && ring.buffers[index].held);
        for (const Held& h : held) ASSERT_NE(h.index, index) << "frame " << frame;
        if (!ring.buffers[index].exists) {
            NoteRingMade(ring, index);
            buffers[index].assign(static_cast<size_t>(Width * Height), 0);
        }
        const RingBuffer& chosen = ring.buffers[index];
        if (ring.latest >= 0 && ring.latest != index) {
            if (chosen.missesAll) {
                buffers[index] = buffers[ring.latest];
            } else {
                for (int32_t i = 0; i < chosen.missingCount; ++i) {
                    CopyRect(buffers[index], buffers[ring.latest], chosen.missing[i]);
                }
            }
        }
        NoteRingCaughtUp(ring, index);
        ASSERT_EQ(buffers[index], screen) << "frame " << frame << " does not start from the picture on screen";
        // The frame: a few rectangles change, in the buffer as on screen.
        std::vector<GfxRect> rects;
        for (int32_t i = 0; i < compositor.rectsPerFrame; ++i) {
            const int32_t left = Next(Width);
            const int32_t top = Next(Height);
            const GfxRect r{left, top, left + 1 + Next(Width - left), top + 1 + Next(Height - top)};
            const uint32_t value = static_cast<uint32_t>(frame * 64 + i + 1);
            Fill(buffers[index], r, value);
            Fill(screen, r, value);
            rects.push_back(r);
        }
        NoteRingCommitted(ring, index, rects.data(), static_cast<int32_t>(rects.size()));
        for (Held& h : held) --h.releaseAfter;
        held.push_back(Held{index, compositor.holdFor < 0 ? 1 << 30 : compositor.holdFor, buffers[index]});
        for (size_t at = 0; at < held.size();) {
            if (held[at].releaseAfter <= 0) {
                release(at);
                if (HasFatalFailure()) return;
            } else {
                ++at;
            }
        }
    }
    if (compositor.holdFor < 0) {
        EXPECT_GT(waits, 0) << "the fake compositor never made the game wait";
    } else if (compositor.holdFor < RingMaxBuffers - 1) {
        EXPECT_EQ(waits, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Compositors, BufferRingTest,
                         ::testing::Values(Compositor{"ReleasesAtOnce", 0, false, 3},
                                           Compositor{"ReleasesOnTheNextCommit", 1, false, 3},
                                           Compositor{"ReleasesTwoCommitsLate", 2, false, 3},
                                           Compositor{"HoldsUntilMadeToLetGo", -1, false, 3},
                                           Compositor{"LetsTheNewestGoFirst", -1, true, 3},
                                           Compositor{"ManyRectanglesAFrame", 1, false, RingMaxMissing + 5}),
                         [](const ::testing::TestParamInfo<Compositor>& param) { return param.param.name; });

TEST(BufferRing, ANewSizeStartsWithNoBufferAndNoneOnScreen)
{
    BufferRing ring;
    ResetRing(ring);
    EXPECT_EQ(ChooseRingBuffer(ring), 0);
    NoteRingMade(ring, 0);
    NoteRingCaughtUp(ring, 0);
    const GfxRect whole{0, 0, Width, Height};
    NoteRingCommitted(ring, 0, &whole, 1);
    EXPECT_EQ(ring.latest, 0);
    // Held: the next frame needs another, not yet made, which misses all.
    EXPECT_EQ(ChooseRingBuffer(ring), 1);
    NoteRingMade(ring, 1);
    EXPECT_TRUE(ring.buffers[1].missesAll);
    ResetRing(ring);
    EXPECT_EQ(ring.latest, -1);
    EXPECT_EQ(ring.drawing, -1);
    EXPECT_FALSE(ring.buffers[0].exists);
}

}  // namespace
