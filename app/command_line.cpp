// The game's command line.
#include "app/command_line.h"

#include <cstring>
#include <string>

#include "board/game.h"
#include "platform/files/files.h"
#include "tolvane_version.h"

// One block, section by section; a new key or option is a new line here.
const char* const HelpText =
    "Usage: tolvane [--game N | --help | --version]\n"
    "\n"
    "A tile puzzle: swap two neighbouring tiles so that their openings meet.\n"
    "Every tile linked with two or more neighbours vanishes with the tiles\n"
    "linked to it, the tiles above fall and new ones grow in. A click on the\n"
    "board costs 3 points; every tile that vanishes or grows in brings 1.\n"
    "\n"
    "Options:\n"
    "  --game N          start game N (1 to 2147483647) in place of the kept game\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Keys:\n"
    "  mouse click       pick a tile, then a neighbouring one to swap them\n"
    "  arrow keys        move the highlight over the board (the keypad's\n"
    "                    arrows too, with Num Lock off)\n"
    "  Space, Return     pick the highlighted tile, as a click does\n"
    "  F2, Ctrl+N        a new game: the one after the highest played\n"
    "  Ctrl+R            the same game again from its start\n"
    "  Shift, right button  held: run the cascades four times as fast\n"
    "  F1                how to play\n"
    "  Escape, Ctrl+Q    quit; in a menu or a box, Escape closes it\n"
    "  Alt+F, Alt+H      open the File or the Help menu\n"
    "  F10, Alt          select the menu bar\n"
    "  F11, Alt+Enter    fullscreen, and back to the window\n"
    "\n"
    "Environment:\n"
    "  XDG_DATA_HOME, XDG_DATA_DIRS   where installed data is looked for; the game in\n"
    "                                 progress and the best scores are kept in\n"
    "                                 XDG_DATA_HOME/tolvane/ (game, scores)\n"
    "  XDG_CONFIG_HOME                where the window's size is kept (tolvane/settings)\n"
    "  DISPLAY, WAYLAND_DISPLAY       the display to open the window on\n"
    "  SDL_VIDEODRIVER                the window system driver (x11, wayland)\n"
    "  TOLVANE_TICK_LOG=FILE          write a line per tick, for measurements\n";

// The option is chosen by the first argument alone, compared exactly, so "--game=5" counts as
// unknown. Each form also needs its exact count, with the program's name included: 3 for --game N,
// 2 for --help and --version.
int HandleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err, int32_t& game)
{
    // Cleared before any return, so the caller can read it whatever the status.
    game = 0;
    // This also makes argv[1] readable from here on.
    if (argc < 2) return -1;
    if (std::strcmp(argv[1], "--game") == 0) {
        // The count is tested first, so a lone --game never reaches the parser; its message then
        // shows '' for the number.
        if (argc < 3 || !ParseGameNumber(argv[2], game)) {
            // Drops whatever a failed parse left in the caller's variable.
            game = 0;
            std::fprintf(err, "tolvane: --game takes a whole number from 1 to 2147483647, not '%s'\n",
                         argc < 3 ? "" : argv[2]);
            return 2;
        }
        if (argc == 3) return -1;
        // The number was good, but an argument follows it: "--game 7 x" gives up the 7, names x
        // and starts nothing.
        game = 0;
        std::fprintf(err, "tolvane: unknown argument '%s' (see 'tolvane --help')\n", argv[3]);
        return 2;
    }
    const char* argument = argv[1];
    // With the count required here, "--help x" prints no help and falls through to the error at
    // the end.
    if (argc == 2 && std::strcmp(argument, "--help") == 0) {
        std::fputs(HelpText, out);
        std::fputs("\nThe tile sheet (tile.pdn) and the icons are taken from the first of\n"
                   "these folders that holds tile.pdn:\n",
                   out);
        // The folders are printed in the order they are returned, which the sentence above relies
        // on when it says "the first"; this loop does not look into them.
        for (const std::string& folder : DataFolders(ProcessDataSearch())) {
            std::fprintf(out, "  %s\n", folder.c_str());
        }
        return 0;
    }
    if (argc == 2 && std::strcmp(argument, "--version") == 0) {
        std::fputs("tolvane " TOLVANE_VERSION "\n", out);
        return 0;
    }
    // Name the first argument that is not understood.
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "--version") == 0) argument = argv[2];
    // A lone --help or --version has returned by now, so argv[2] exists wherever the line above
    // takes it. "--version x" and "x --version" both name x.
    std::fprintf(err, "tolvane: unknown argument '%s' (see 'tolvane --help')\n", argument);
    return 2;
}
