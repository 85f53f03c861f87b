// Where the game's data files lie (the tile sheet, the scaled sheets and the
// icons, all in one folder): the folders searched, in order, and the one the
// process chose at start-up.
#pragma once

#include <string>
#include <vector>

// What a search looks at. Empty strings stand for unset variables or an
// unknown working directory or executable.
struct DataSearch {
    std::string workingDir;
    std::string exePath;  // the executable itself, symbolic links resolved
    std::string xdgDataHome;
    std::string xdgDataDirs;
    std::string home;
    bool (*exists)(const std::string& path);
};

// The folders to search, in order, each once: the working directory; beside
// the executable, the source tree's resources/ when it runs from a CMake
// build folder, else the installed <prefix>/share/tolvane; then
// $XDG_DATA_HOME/tolvane and each $XDG_DATA_DIRS entry's tolvane/, with the
// defaults of the XDG base directory rules when they are unset or empty.
std::vector<std::string> DataFolders(const DataSearch& search);
// The first of those folders that holds file; empty when none does.
std::string FindDataFolder(const DataSearch& search, const char* file);

// This process's search: its working directory, /proc/self/exe and its
// environment.
DataSearch ProcessDataSearch();

// The folder holding the game's data, absolute; empty until FindGameData
// has run, and then files are taken from the working directory.
extern std::string g_dataFolder;
// Chooses g_dataFolder, the first folder of the search holding the tile
// sheet. False when there is none, with one line in message naming every
// folder tried.
bool FindGameData(const DataSearch& search, std::string& message);
// The path of a data file in g_dataFolder ("tile.pdn", "icon32.png").
std::string DataFile(const char* name);
