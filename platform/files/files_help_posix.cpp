// The --help text's lines on the folders of a POSIX desktop: the XDG
// base directory variables.
#include "platform/files/files.h"

const char* FilesHelp()
{
    return "  XDG_DATA_HOME, XDG_DATA_DIRS   where installed data is looked for; the game in\n"
           "                                 progress and the best scores are kept in\n"
           "                                 XDG_DATA_HOME/tolvane/ (game, scores)\n"
           "  XDG_CONFIG_HOME                where the window's size and the options are kept\n"
           "                                 (tolvane/settings)\n";
}
