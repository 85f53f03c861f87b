// How to Play's lines: the rules in a few lines and the keys, as the
// game's box shows them, one string a line ("" for an empty one). Written
// in app/shell/how_to_play.txt, from which the build also makes the Windows
// README's copy; the --help text prints them too.
#pragma once

#include <cstdint>

extern const char* const HowToPlayLines[];
extern const int32_t HowToPlayLineCount;
