// The search for the data folder, on made-up file systems: the order of the
// folders, the working directory winning, a moved prefix, the XDG variables
// and their defaults, the build tree, and the message when nothing is found.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace {

std::set<std::string> g_files;

bool FakeExists(const std::string& path)
{
    return g_files.count(path) != 0;
}

struct LookupCase {
    const char* name;
    const char* workingDir;
    const char* exePath;
    const char* xdgDataHome;
    const char* xdgDataDirs;
    const char* home;
    std::vector<std::string> files;
    std::vector<std::string> folders;  // in search order
    std::string found;
};

DataSearch SearchOf(const LookupCase& c)
{
    // Every build here was made from the sources in /src/tolvane.
    return DataSearch{c.workingDir, c.exePath, c.xdgDataHome, c.xdgDataDirs, c.home, FakeExists, "/src/tolvane/resources"};
}

const LookupCase LookupCases[] = {
    {"working directory wins over every other folder", "/home/ann/games", "/usr/bin/tolvane", "", "", "/home/ann",
     {"/home/ann/games/tile.pdn", "/usr/share/tolvane/tile.pdn", "/home/ann/.local/share/tolvane/tile.pdn"},
     {"/home/ann/games", "/usr/share/tolvane", "/home/ann/.local/share/tolvane", "/usr/local/share/tolvane"},
     "/home/ann/games"},
    {"a moved prefix is found from the executable", "/", "/opt/tolvane-0.1/bin/tolvane", "", "", "/home/ann",
     {"/opt/tolvane-0.1/share/tolvane/tile.pdn", "/usr/share/tolvane/tile.pdn"},
     {"/", "/opt/tolvane-0.1/share/tolvane", "/home/ann/.local/share/tolvane", "/usr/local/share/tolvane",
      "/usr/share/tolvane"},
     "/opt/tolvane-0.1/share/tolvane"},
    {"XDG_DATA_HOME before XDG_DATA_DIRS", "/tmp", "/usr/games/tolvane", "/data/ann", "/srv/share:/usr/share",
     "/home/ann", {"/data/ann/tolvane/tile.pdn", "/srv/share/tolvane/tile.pdn"},
     {"/tmp", "/usr/share/tolvane", "/data/ann/tolvane", "/srv/share/tolvane"},
     "/data/ann/tolvane"},
    {"XDG_DATA_DIRS in its order, relative and empty entries skipped", "/tmp", "/usr/bin/tolvane", "",
     "share::/srv/b/:/srv/c", "/home/ann", {"/srv/c/tolvane/tile.pdn", "/srv/b/tolvane/icon32.png"},
     {"/tmp", "/usr/share/tolvane", "/home/ann/.local/share/tolvane", "/srv/b/tolvane", "/srv/c/tolvane"},
     "/srv/c/tolvane"},
    {"a relative XDG_DATA_HOME falls back to HOME", "/tmp", "/usr/bin/tolvane", "data", "", "/home/ann",
     {"/home/ann/.local/share/tolvane/tile.pdn"},
     {"/tmp", "/usr/share/tolvane", "/home/ann/.local/share/tolvane", "/usr/local/share/tolvane"},
     "/home/ann/.local/share/tolvane"},
    {"the build tree's resources beside its CMake build folder", "/src/tolvane", "/src/tolvane/build/tolvane", "",
     "", "/home/ann",
     {"/src/tolvane/build/CMakeCache.txt", "/src/tolvane/resources/tile.pdn", "/usr/share/tolvane/tile.pdn"},
     {"/src/tolvane", "/src/tolvane/resources", "/home/ann/.local/share/tolvane", "/usr/local/share/tolvane",
      "/usr/share/tolvane"},
     "/src/tolvane/resources"},
    {"a build folder outside the source tree: the resources of the source it was built from", "/tmp",
     "/scratch/tolvane-build/tolvane", "", "", "/home/ann",
     {"/scratch/tolvane-build/CMakeCache.txt", "/src/tolvane/resources/tile.pdn", "/usr/share/tolvane/tile.pdn"},
     {"/tmp", "/src/tolvane/resources", "/home/ann/.local/share/tolvane", "/usr/local/share/tolvane",
      "/usr/share/tolvane"},
     "/src/tolvane/resources"},
    {"nothing known: no working directory, executable or home", "", "", "", "", "", {},
     {"/usr/local/share/tolvane", "/usr/share/tolvane"}, ""},
    {"nothing found", "/tmp", "/usr/local/bin/tolvane", "", "", "/root", {"/tmp/tile.png"},
     {"/tmp", "/usr/local/share/tolvane", "/root/.local/share/tolvane", "/usr/share/tolvane"}, ""},
};

TEST(DataFolder, SearchOrderAndChoice)
{
    for (const LookupCase& c : LookupCases) {
        SCOPED_TRACE(c.name);
        g_files = std::set<std::string>(c.files.begin(), c.files.end());
        const DataSearch search = SearchOf(c);
        EXPECT_EQ(DataFolders(search), c.folders);
        EXPECT_EQ(FindDataFolder(search, "tile.pdn"), c.found);
    }
}

TEST(DataFolder, ChosenFolderServesEveryDataFile)
{
    g_files = {"/opt/t/share/tolvane/tile.pdn"};
    std::string message;
    ASSERT_TRUE(FindGameData(DataSearch{"/tmp", "/opt/t/bin/tolvane", "", "", "/root", FakeExists, ""}, message));
    EXPECT_EQ(g_dataFolder, "/opt/t/share/tolvane");
    EXPECT_EQ(DataFile("tile@2x.pdn"), "/opt/t/share/tolvane/tile@2x.pdn");
    EXPECT_EQ(DataFile("icon32.png"), "/opt/t/share/tolvane/icon32.png");
    g_dataFolder.clear();
    EXPECT_EQ(DataFile("tile.pdn"), "tile.pdn");
}

TEST(DataFolder, NothingFoundNamesEveryFolderTried)
{
    g_files.clear();
    std::string message;
    const DataSearch search{"/home/ann/games", "/usr/bin/tolvane", "/data/ann", "/srv/share", "/home/ann",
                            FakeExists, ""};
    EXPECT_FALSE(FindGameData(search, message));
    EXPECT_EQ(message,
              "cannot find the tile sheet tile.pdn; looked in /home/ann/games, /usr/share/tolvane, "
              "/data/ann/tolvane, /srv/share/tolvane");
    EXPECT_EQ(message.find('\n'), std::string::npos);
    g_dataFolder.clear();
}

}  // namespace
