// The game's command line: --help, --version, --game N, and nothing else.
#pragma once

#include <cstdint>
#include <cstdio>

// Handles the arguments: prints the help or the version on out, or names a
// bad argument on err. -1 when the game is to start, else the exit status
// (0 after --help or --version, 2 for anything else). game is the number
// --game asked for, 0 without it.
int HandleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err, int32_t& game);
