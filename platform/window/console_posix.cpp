// The console of a POSIX program: its standard streams are the terminal's
// or whatever started it gave it, and a failure is read there.
#include <cstdio>

#include "platform/window/window.h"

void UseStartingConsole() {}

void ReportStartupFailure(const char* line)
{
    std::fprintf(stderr, "tolvane: %s\n", line);
}
