// The kept game on Windows: its files in the folder with Windows'
// separator, so that a warning names a path with one kind of separator.
#include <gtest/gtest.h>
#include <process.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/keep/kept_game.h"
#include "board/game.h"
#include "board/scores.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(KeptGameWindows, AWarningNamesItsFilesWithBackslashesOnly)
{
    FreshBoard fresh;
    const fs::path root = fs::temp_directory_path() / ("tolvane-kept-" + std::to_string(_getpid()));
    fs::remove_all(root);
    const fs::path folder = root / "AppData" / "Roaming" / "Tolvane";
    fs::create_directories(folder);
    std::ofstream(folder / "game", std::ios::binary) << "not a kept game\n";
    const std::string folderText = folder.u8string();
    ASSERT_EQ(folderText.find('/'), std::string::npos) << folderText;

    const fs::path warnings = root / "warnings.txt";
    std::FILE* warn = _wfopen(warnings.c_str(), L"w+b");
    ASSERT_NE(warn, nullptr);
    LoadKept(folderText, warn);
    LoadKept("", warn);
    std::fclose(warn);
    std::ifstream read(warnings, std::ios::binary);
    const std::string line((std::istreambuf_iterator<char>(read)), std::istreambuf_iterator<char>());
    read.close();
    EXPECT_NE(line.find(folderText + "\\game cannot be used"), std::string::npos) << line;
    EXPECT_NE(line.find("kept as " + folderText + "\\game.bad"), std::string::npos) << line;
    EXPECT_EQ(line.find('/'), std::string::npos) << line;
    EXPECT_TRUE(fs::is_regular_file(folder / "game.bad"));
    g_scores.clear();
    fs::remove_all(root);
}

}  // namespace
