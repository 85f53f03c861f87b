// The recording back end of platform/graphics.h: every call is logged with
// its arguments so tests can check what a frame drew, and in what order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

enum class GfxCallKind {
    Clear,
    BeginScene,
    EndScene,
    BeginSprites,
    EndSprites,
    SetTransform,
    DrawRegion,
    DrawText,
    Present,
};

struct GfxCall {
    GfxCallKind kind;
    uint32_t argb;        // Clear, DrawRegion, DrawText
    GfxMatrix transform;  // SetTransform
    GfxRect rect;         // DrawRegion: source; DrawText: rectangle
    const void* handle;   // DrawRegion: texture; DrawText: font
    std::string text;     // DrawText
};

// The calls of the current frame: GfxClear starts a new frame and drops the
// log of the one before, so a long session keeps one frame of calls.
const std::vector<GfxCall>& RecordedCalls();
void ClearRecording();
// How many frames have been presented since the program started, and the
// calls of the last one presented (a frame drawn but not presented leaves
// both alone).
int64_t RecordedPresents();
const std::vector<GfxCall>& PresentedCalls();
