// The search for the data folder on Windows, on made-up file systems: the
// folder beside the executable before the working directory, drive
// letters, shares, either slash, a user folder with Hangul and accents,
// and the message when nothing is found.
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
    std::vector<std::string> files;
    std::vector<std::string> folders;  // in search order
    std::string found;
};

const LookupCase LookupCases[] = {
    {"the data folder beside the exe wins over the working directory", "C:\\Users\\ann\\Desktop",
     "C:\\Program Files\\Tolvane\\tolvane.exe",
     {"C:\\Program Files\\Tolvane\\data\\tile.pdn", "C:\\Users\\ann\\Desktop\\tile.pdn"},
     {"C:\\Program Files\\Tolvane\\data", "C:\\Users\\ann\\Desktop"}, "C:\\Program Files\\Tolvane\\data"},
    {"the working directory when the exe has no data folder", "D:\\Games\\sheets", "C:\\Tools\\tolvane.exe",
     {"D:\\Games\\sheets\\tile.pdn"}, {"C:\\Tools\\data", "D:\\Games\\sheets"}, "D:\\Games\\sheets"},
    {"a user folder with Hangul and accents, as UTF-8",
     "C:\\Users\\J\xC3\xBCrgen", "C:\\Users\\\xED\x95\x9C\xEA\xB8\x80\\Spiele\\tolvane.exe",
     {"C:\\Users\\\xED\x95\x9C\xEA\xB8\x80\\Spiele\\data\\tile.pdn"},
     {"C:\\Users\\\xED\x95\x9C\xEA\xB8\x80\\Spiele\\data", "C:\\Users\\J\xC3\xBCrgen"},
     "C:\\Users\\\xED\x95\x9C\xEA\xB8\x80\\Spiele\\data"},
    {"forward slashes come out as Windows writes paths", "C:/Users/ann/", "C:/Games/Tolvane/tolvane.exe",
     {"C:\\Games\\Tolvane\\data\\tile.pdn"}, {"C:\\Games\\Tolvane\\data", "C:\\Users\\ann"},
     "C:\\Games\\Tolvane\\data"},
    {"a share", "\\\\nas\\games", "\\\\nas\\games\\Tolvane\\tolvane.exe", {"\\\\nas\\games\\tile.pdn"},
     {"\\\\nas\\games\\Tolvane\\data", "\\\\nas\\games"}, "\\\\nas\\games"},
    {"started in its own data folder: the folder once", "C:\\Tolvane\\data", "C:\\Tolvane\\tolvane.exe", {},
     {"C:\\Tolvane\\data"}, ""},
    {"a drive's root as the working directory keeps its backslash", "E:\\", "E:\\tolvane.exe", {"E:\\tile.pdn"},
     {"E:\\data", "E:\\"}, "E:\\"},
    {"relative and drive-relative folders are no folders to search", "games", "C:tolvane.exe", {"games\\tile.pdn"},
     {}, ""},
    {"no POSIX folder is ever searched", "", "", {"/usr/share/tolvane/tile.pdn"}, {}, ""},
};

TEST(DataFolderWindows, SearchOrderAndChoice)
{
    for (const LookupCase& c : LookupCases) {
        SCOPED_TRACE(c.name);
        g_files = std::set<std::string>(c.files.begin(), c.files.end());
        const DataSearch search{c.workingDir, c.exePath, "", "", "", FakeExists, ""};
        EXPECT_EQ(DataFolders(search), c.folders);
        EXPECT_EQ(FindDataFolder(search, "tile.pdn"), c.found);
    }
}

TEST(DataFolderWindows, DataFilesAndTheMessageUseBackslashes)
{
    g_files = {"C:\\Games\\Tolvane\\data\\tile.pdn"};
    std::string message;
    ASSERT_TRUE(FindGameData(DataSearch{"C:\\", "C:\\Games\\Tolvane\\tolvane.exe", "", "", "", FakeExists, ""}, message));
    EXPECT_EQ(DataFile("tile@2x.pdn"), "C:\\Games\\Tolvane\\data\\tile@2x.pdn");
    g_files.clear();
    EXPECT_FALSE(FindGameData(DataSearch{"C:\\Users\\ann", "C:\\Games\\tolvane.exe", "", "", "", FakeExists, ""}, message));
    EXPECT_EQ(message, "cannot find the tile sheet tile.pdn; looked in C:\\Games\\data, C:\\Users\\ann");
    g_dataFolder.clear();
}

TEST(DataFolderWindows, AbsolutePathsStartAtADriveOrAShare)
{
    const struct {
        const char* path;
        bool absolute;
    } cases[] = {
        {"C:\\Games", true}, {"c:/games", true}, {"\\\\nas\\games", true}, {"//nas/games", true},
        {"C:games", false},   {"\\Games", false}, {"games\\data", false},   {"", false},
        {"\\\\\\x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

// The process's own search: the exe's path and working directory as the
// wide calls give them, and a real file found by its UTF-8 name.
TEST(DataFolderWindows, TheProcessSearchFindsItsOwnExe)
{
    const DataSearch search = ProcessDataSearch();
    ASSERT_GE(search.exePath.size(), 4u);
    EXPECT_EQ(search.exePath.substr(search.exePath.size() - 4), ".exe");
    EXPECT_TRUE(search.exists(search.exePath));
    EXPECT_FALSE(search.workingDir.empty());
    EXPECT_FALSE(search.exists(search.exePath + ".missing"));
}

}  // namespace
