// The game's command line.
#include "app/main/command_line.h"

#include <cstring>
#include <string>

#include "app/shell/how_to_play.h"
#include "app/say/quote.h"
#include "board/game.h"
#include "platform/files/files.h"
#include "platform/window/window.h"
#include "tolvane_version.h"

namespace {

// The help, section by section: how to play (the lines of the game's How
// to Play box), the options, and what the system's own part says of where
// the game keeps its files and which variables it reads.
const char* const HelpUsage =
    "Usage: tolvane [--game N | --help | --version]\n"
    "\n"
    "A tile puzzle for one player. How to Play (F1 in the game) says:\n"
    "\n";

const char* const HelpOptions =
    "\n"
    "Options:\n"
    "  --game N          start game N (1 to 2147483647) in place of the kept game\n"
    "  --help            print this help and exit\n"
    "  --version         print the version and exit\n"
    "\n"
    "Environment:\n";

const char* const HelpTickLog =
    "  SDL_AUDIODRIVER                the audio driver (none that works: a silent game)\n"
    "  TOLVANE_TICK_LOG=FILE          write a line per tick, for measurements\n";

void PrintHelp(std::FILE* out)
{
    std::fputs(HelpUsage, out);
    for (int32_t i = 0; i < HowToPlayLineCount; ++i) {
        std::fprintf(out, HowToPlayLines[i][0] == '\0' ? "\n" : "  %s\n", HowToPlayLines[i]);
    }
    std::fputs(HelpOptions, out);
    std::fputs(FilesHelp(), out);
    std::fputs(DisplayHelp(), out);
    std::fputs(HelpTickLog, out);
}

// The options the game knows.
bool KnownOption(const char* argument)
{
    return std::strcmp(argument, "--game") == 0 || std::strcmp(argument, "--help") == 0 ||
           std::strcmp(argument, "--version") == 0;
}

// Names what is wrong with the argument that follows a whole option: the
// option again, another option that cannot come with it, or a word the
// game does not know. Always 2.
int RefuseFollowing(const char* option, const char* next, std::FILE* err)
{
    if (std::strcmp(next, option) == 0) {
        std::fprintf(err, "tolvane: %s is given twice (see 'tolvane --help')\n", option);
    } else if (KnownOption(next)) {
        std::fprintf(err, "tolvane: %s and %s cannot be given together (see 'tolvane --help')\n", option, next);
    } else {
        std::fprintf(err, "tolvane: unknown argument '%s' (see 'tolvane --help')\n", QuoteInput(next).c_str());
    }
    return 2;
}

}  // namespace

int HandleCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err, int32_t& game)
{
    game = 0;
    if (argc < 2) return -1;
    const char* option = argv[1];
    if (std::strcmp(option, "--game") == 0) {
        if (argc < 3 || !ParseGameNumber(argv[2], game)) {
            game = 0;
            std::fprintf(err, "tolvane: --game takes a whole number from 1 to 2147483647, not '%s'\n",
                         argc < 3 ? "" : QuoteInput(argv[2]).c_str());
            return 2;
        }
        if (argc == 3) return -1;
        game = 0;
        return RefuseFollowing(option, argv[3], err);
    }
    if (!KnownOption(option)) {
        std::fprintf(err, "tolvane: unknown argument '%s' (see 'tolvane --help')\n", QuoteInput(option).c_str());
        return 2;
    }
    if (argc > 2) return RefuseFollowing(option, argv[2], err);
    if (std::strcmp(option, "--help") == 0) {
        PrintHelp(out);
        std::fputs("\nThe tile sheet (tile.pdn) and the icons are taken from the first of\n"
                   "these folders that holds tile.pdn:\n",
                   out);
        for (const std::string& folder : DataFolders(ProcessDataSearch())) {
            std::fprintf(out, "  %s\n", Printable(folder).c_str());
        }
        return 0;
    }
    std::fputs("tolvane " TOLVANE_VERSION "\n", out);
    return 0;
}
