// Lines for standard error whose paths and reasons may hold any bytes,
// shown as app/say/quote.h's Printable shows them.
#pragma once

#include <cstdio>

// printf into a line, then the line as Printable to out.
void Say(std::FILE* out, const char* format, ...) __attribute__((format(printf, 2, 3)));
