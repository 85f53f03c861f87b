// How to Play's lines, made by the build from app/shell/how_to_play.txt.
#include "app/shell/how_to_play.h"

const char* const HowToPlayLines[] = {
#include "how_to_play_lines.inc"
};
const int32_t HowToPlayLineCount = sizeof HowToPlayLines / sizeof HowToPlayLines[0];
