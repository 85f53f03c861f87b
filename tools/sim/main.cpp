// tolvane-sim: runs the game headless from a script (a file named as the one
// argument, or standard input) and prints the state on request.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/data_folder.h"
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
    if (argc > 2) {
        std::fprintf(stderr, "usage: tolvane-sim [SCRIPT]\n");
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
    if (!InitD3D(nullptr)) {
        std::fprintf(stderr, "tolvane-sim: %s\n", GfxLastError());
        return 1;
    }
    const int status = RunScript(commands, stdout, stderr);
    Cleanup();
    return status;
}
