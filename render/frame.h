// The frame pass: clear, board cells, swap overlays, HUD line, present.
#pragma once

#include <cstddef>

extern char g_hudText[128];

// What the frame pass does beside drawing the frame: whether the HUD line
// shows the frame rate after the score, and whether the frame is put on
// screen (a move played out at once shows only the board it comes to rest
// on). Both true unless the player chose otherwise.
struct FrameChoices {
    bool showFrameRate;
    bool present;
};
extern FrameChoices g_frameChoices;

// One frame; tickSeconds is the interval the tick ends, which the HUD line
// shows as the frame rate.
void Render(float tickSeconds);
// Puts on screen the frame the last Render drew without presenting it.
void PresentFrame();
// Writes the HUD line for a score and a tick interval in seconds into out,
// a buffer of size bytes, cut short to fit; the frame rate only when
// g_frameChoices says so.
void FormatHud(char* out, size_t size, int score, float tickSeconds);
