// Which of a window's picture buffers the next frame is drawn into, where
// the window system reads a buffer from its commit until it hands it back
// (Wayland): never one it still holds, and what the frames it missed
// changed, to be copied into it from the latest buffer before drawing.
// Bookkeeping alone, no window system: present_wayland.cpp does the rest.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

constexpr int32_t RingMaxBuffers = 3;
// Rectangles a buffer keeps of what it missed; more become their bounds.
constexpr int32_t RingMaxMissing = 16;

struct RingBuffer {
    bool exists;
    bool held;  // committed, not yet released
    // A new buffer holds nothing of the picture: the whole is to be copied.
    bool missesAll;
    int32_t missingCount;
    GfxRect missing[RingMaxMissing];
};

struct BufferRing {
    RingBuffer buffers[RingMaxBuffers];
    int32_t drawing;  // the buffer the game draws into, -1 before the first
    int32_t latest;   // the buffer last committed, -1 before the first
};

// Forgets every buffer (a new size: they are all made again).
void ResetRing(BufferRing& ring);
// The buffer to draw the next frame into: the one drawn into now while it
// is not held, else the latest committed one, else another that is free,
// else one not yet made (the caller makes it and calls NoteRingMade);
// -1 when every buffer is made and held, and the caller waits for a release.
int32_t ChooseRingBuffer(const BufferRing& ring);
void NoteRingMade(BufferRing& ring, int32_t index);
// After the copy from the latest buffer: index holds the picture on screen
// and is the one drawn into.
void NoteRingCaughtUp(BufferRing& ring, int32_t index);
// Buffer index committed with these rectangles changed: held, the latest,
// and every other buffer misses them.
void NoteRingCommitted(BufferRing& ring, int32_t index, const GfxRect* rects, int32_t count);
void NoteRingReleased(BufferRing& ring, int32_t index);
