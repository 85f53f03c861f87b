// The frame pass: clear, board cells, swap overlays, HUD line, present.
#pragma once

extern char g_hudText[128];

void Render();
// Writes the HUD line for a score and the gathered tick interval in seconds.
void FormatHud(char* out, int score, float tickSeconds);
