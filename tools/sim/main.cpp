// tolvane-sim: runs the game headless from a script (a file named as the one
// argument, or standard input) and prints the state on request.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data_folder.h"
#include "render/graphics_objects.h"
#include "tools/sim/script.h"

int main(int argc, char** argv)
{
    if (argc > 2) {
        std::fprintf(stderr, "usage: tolvane-sim [SCRIPT]\n");
        return 2;
    }
    std::string text;
    if (argc == 2) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "tolvane-sim: cannot read script '%s'\n", argv[1]);
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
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
