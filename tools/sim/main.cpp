// tolvane-sim: runs the game headless from a script (a file named as the one
// argument, or standard input) and prints the state on request; with
// --scale N its frames are drawn at N times the size, as a window at that
// scale draws them.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/gfx/gfx.h"
#include "render/graphics_objects.h"
#include "tools/sim/script.h"

namespace {

// The whole of file into text; false, with errno saying why, on a read
// error (a folder opens but cannot be read).
bool ReadAll(std::FILE* file, std::string& text)
{
    char buffer[65536];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    return !std::ferror(file);
}

}  // namespace

int main(int argc, char** argv)
{
    int32_t scale = 1;
    if (argc >= 2 && std::strcmp(argv[1], "--scale") == 0) {
        const char* value = argc >= 3 ? argv[2] : "";
        if (std::strlen(value) != 1 || value[0] < '1' || value[0] > '4') {
            std::fprintf(stderr, "tolvane-sim: --scale takes a whole number from 1 to 4, not '%s'\n",
                         QuoteInput(value).c_str());
            return 2;
        }
        scale = value[0] - '0';
        argv += 2;
        argc -= 2;
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: tolvane-sim [--scale N] [SCRIPT]\n");
        return 2;
    }
    std::string text;
    std::FILE* file = argc == 2 ? std::fopen(argv[1], "rb") : stdin;
    const bool read = file != nullptr && ReadAll(file, text);
    const int readError = errno;
    if (file != nullptr && file != stdin) std::fclose(file);
    if (!read) {
        if (argc == 2) {
            std::fprintf(stderr, "tolvane-sim: cannot read script '%s': %s\n",
                         QuoteInput(argv[1]).c_str(), std::strerror(readError));
        } else {
            std::fprintf(stderr, "tolvane-sim: cannot read the script from standard input: %s\n",
                         std::strerror(readError));
        }
        return 2;
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    if (!ParseScript(text, commands, error)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", error.c_str());
        return 2;
    }
    std::string message;
    if (!FindGameData(ProcessDataSearch(), message)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", message.c_str());
        return 1;
    }
    GfxSetOffscreenScale(scale);
    if (!InitD3D(nullptr)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", GfxLastError());
        return 1;
    }
    const int status = RunScript(commands, stdout, stderr);
    Cleanup();
    return status;
}
