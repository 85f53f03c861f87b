// The random source. It starts from 1 in every run, so every run begins with
// the same board and the same refills follow the same moves.
#include "board/random.h"

uint32_t g_randomState = 1;

int32_t NextRandom()
{
    g_randomState = g_randomState * 1103515245u + 12345u;
    return static_cast<int32_t>((g_randomState >> 16) % 32768u);
}

void SeedRandom(uint32_t seed)
{
    g_randomState = seed;
}
