// The choice of a window's picture buffer to draw into and what it missed
// (buffer_ring.h).
#include "platform/window/buffer_ring.h"

namespace {

void AddMissing(RingBuffer& buffer, const GfxRect& rect)
{
    if (buffer.missesAll || rect.right <= rect.left || rect.bottom <= rect.top) return;
    if (buffer.missingCount < RingMaxMissing) {
        buffer.missing[buffer.missingCount++] = rect;
        return;
    }
    // Full: everything it misses becomes one rectangle, their bounds.
    GfxRect& bounds = buffer.missing[0];
    for (int32_t i = 1; i < buffer.missingCount; ++i) {
        const GfxRect& r = buffer.missing[i];
        if (r.left < bounds.left) bounds.left = r.left;
        if (r.top < bounds.top) bounds.top = r.top;
        if (r.right > bounds.right) bounds.right = r.right;
        if (r.bottom > bounds.bottom) bounds.bottom = r.bottom;
    }
    if (rect.left < bounds.left) bounds.left = rect.left;
    if (rect.top < bounds.top) bounds.top = rect.top;
    if (rect.right > bounds.right) bounds.right = rect.right;
    if (rect.bottom > bounds.bottom) bounds.bottom = rect.bottom;
    buffer.missingCount = 1;
}

bool Free(const BufferRing& ring, int32_t index)
{
    return index >= 0 && index < RingMaxBuffers && ring.buffers[index].exists && !ring.buffers[index].held;
}

}  // namespace

void ResetRing(BufferRing& ring)
{
    ring = BufferRing{};
    ring.drawing = -1;
    ring.latest = -1;
}

int32_t ChooseRingBuffer(const BufferRing& ring)
{
    if (Free(ring, ring.drawing)) return ring.drawing;
    if (Free(ring, ring.latest)) return ring.latest;
    for (int32_t i = 0; i < RingMaxBuffers; ++i) {
        if (Free(ring, i)) return i;
    }
    for (int32_t i = 0; i < RingMaxBuffers; ++i) {
        if (!ring.buffers[i].exists) return i;
    }
    return -1;
}

void NoteRingMade(BufferRing& ring, int32_t index)
{
    RingBuffer& buffer = ring.buffers[index];
    buffer = RingBuffer{};
    buffer.exists = true;
    buffer.missesAll = true;
}

void NoteRingCaughtUp(BufferRing& ring, int32_t index)
{
    RingBuffer& buffer = ring.buffers[index];
    buffer.missesAll = false;
    buffer.missingCount = 0;
    ring.drawing = index;
}

void NoteRingCommitted(BufferRing& ring, int32_t index, const GfxRect* rects, int32_t count)
{
    ring.buffers[index].held = true;
    ring.latest = index;
    for (int32_t i = 0; i < RingMaxBuffers; ++i) {
        if (i == index || !ring.buffers[i].exists) continue;
        for (int32_t r = 0; r < count; ++r) AddMissing(ring.buffers[i], rects[r]);
    }
}

void NoteRingReleased(BufferRing& ring, int32_t index)
{
    if (index >= 0 && index < RingMaxBuffers) ring.buffers[index].held = false;
}
