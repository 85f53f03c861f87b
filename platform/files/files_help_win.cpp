// The --help text's lines on the folders of Windows: the user's roaming
// application data; the data folder beside the exe is in the list of
// folders searched that follows the help.
#include "platform/files/files.h"

const char* FilesHelp()
{
    return "  APPDATA                        the game in progress, the best scores, the\n"
           "                                 window's size and the options are kept in\n"
           "                                 %APPDATA%\\Tolvane\\\n"
           "                                 (game, scores, settings)\n";
}
