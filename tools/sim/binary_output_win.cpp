// tolvane-sim's standard output in binary on Windows, where a program's
// standard streams start in text mode and would write every "\n" of a dump
// as "\r\n": the dump is the same bytes on every system.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace {

const int g_binaryOutput = _setmode(_fileno(stdout), _O_BINARY);

}  // namespace
