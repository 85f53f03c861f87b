// The modal boxes' loop.
#pragma once

#include <cstdint>

// Shows a box (BoxAbout, BoxHowToPlay, BoxScores) and returns IdOk or
// IdCancel once it is closed. Ctrl+Q closes it and asks to quit.
int32_t RunBox(int32_t kind);
int32_t RunAboutBox();
