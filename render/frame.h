// The frame pass: clear, board cells, swap overlays, HUD line, present.
#pragma once

#include <cstddef>

extern char g_hudText[128];

// One frame; tickSeconds is the interval the tick ends, which the HUD line
// shows as the frame rate.
void Render(float tickSeconds);
// Writes the HUD line for a score and a tick interval in seconds into out,
// a buffer of size bytes, cut short to fit.
void FormatHud(char* out, size_t size, int score, float tickSeconds);
