// The search for the game's data folder: the one chosen from the folders
// in the system's order (data_folders_posix.cpp, data_folders_win.cpp),
// and a data file's path in it.
#include "platform/files/files.h"

std::string g_dataFolder;

namespace {

constexpr const char* SheetName = "tile.pdn";

}  // namespace

std::string FindDataFolder(const DataSearch& search, const char* file)
{
    for (const std::string& folder : DataFolders(search)) {
        if (search.exists(JoinPath(folder, file))) return folder;
    }
    return "";
}

bool FindGameData(const DataSearch& search, std::string& message)
{
    g_dataFolder = FindDataFolder(search, SheetName);
    if (!g_dataFolder.empty()) return true;
    message = std::string("cannot find the tile sheet ") + SheetName + "; looked in";
    const char* separator = " ";
    for (const std::string& folder : DataFolders(search)) {
        message += separator + folder;
        separator = ", ";
    }
    return false;
}

std::string DataFile(const char* name)
{
    return g_dataFolder.empty() ? name : JoinPath(g_dataFolder, name);
}
