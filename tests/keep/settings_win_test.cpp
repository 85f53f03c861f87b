// The settings on Windows: %APPDATA%\Tolvane\settings, with drive letters,
// shares and a user folder with Hangul and accents, never a POSIX folder;
// and saved into a new folder of such a name and read back under Wine.
#include <gtest/gtest.h>
#include <process.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/keep/settings.h"

namespace {

namespace fs = std::filesystem;

TEST(SettingsWindows, PathIsInAppData)
{
    const struct {
        const char* what;
        UserEnvironment environment;
        const char* path;
    } cases[] = {
        {"the roaming folder", {nullptr, nullptr, nullptr, "C:\\Users\\ann\\AppData\\Roaming"},
         "C:\\Users\\ann\\AppData\\Roaming\\Tolvane\\settings"},
        {"a user folder with Hangul and accents",
         {nullptr, nullptr, nullptr, "C:\\Users\\\xED\x95\x9C\xEA\xB8\x80 J\xC3\xBCrgen\\AppData\\Roaming"},
         "C:\\Users\\\xED\x95\x9C\xEA\xB8\x80 J\xC3\xBCrgen\\AppData\\Roaming\\Tolvane\\settings"},
        {"forward slashes and a separator at the end", {nullptr, nullptr, nullptr, "D:/Profiles/ann/"},
         "D:\\Profiles\\ann\\Tolvane\\settings"},
        {"a roaming profile on a share", {nullptr, nullptr, nullptr, "\\\\server\\profiles\\ann"},
         "\\\\server\\profiles\\ann\\Tolvane\\settings"},
        {"a relative APPDATA is no folder", {nullptr, nullptr, nullptr, "AppData"}, ""},
        {"nor one relative to a drive", {nullptr, nullptr, nullptr, "C:AppData"}, ""},
        {"the XDG variables are not Windows'", {"/x/config", "/x/data", "/home/u", nullptr}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SettingsPath(c.environment), c.path);
    }
}

TEST(SettingsWindows, SavedIntoNewFoldersAndReadBack)
{
    const fs::path root = fs::temp_directory_path() /
                          fs::u8path("tolvane-\xED\x95\x9C\xEA\xB8\x80-" + std::to_string(_getpid()));
    fs::remove_all(root);
    const std::string appData = (root / "AppData" / "Roaming").u8string();
    const std::string path = SettingsPath(UserEnvironment{nullptr, nullptr, nullptr, appData.c_str()});
    ASSERT_EQ(path, appData + "\\Tolvane\\settings");
    std::string reason;
    for (const WindowShape& shape : {WindowShape{1280, 960, false, false}, WindowShape{1920, 1440, true, false}}) {
        ASSERT_TRUE(SaveSettings(path, shape, reason)) << reason;
        WindowShape read{0, 0, false, true};
        ASSERT_EQ(LoadSettings(path, read, reason), SettingsRead::Loaded) << reason;
        EXPECT_EQ(read.width, shape.width);
        EXPECT_EQ(read.height, shape.height);
        EXPECT_EQ(read.fullscreen, shape.fullscreen);
        EXPECT_EQ(read.maximised, shape.maximised);
    }
    // Written in binary: the same bytes as on any other system.
    std::string text;
    {
        // Closed before the folder is removed: Windows removes no open file.
        std::ifstream in(fs::u8path(path), std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(text, "# Tolvane's window when the game last ended, and the player's options.\nwidth 1920\nheight "
                    "1440\nfullscreen 1\nmaximised 0\nspeed normal\nsound on\nframe-rate on\n");
    // The options read back as written, from the same folder.
    const Options chosen{SpeedInstant, false, false};
    ASSERT_TRUE(SaveSettings(path, WindowShape{1280, 960, false, false}, chosen, reason)) << reason;
    WindowShape shape{};
    Options read;
    std::vector<std::string> warnings;
    ASSERT_EQ(LoadSettings(path, shape, read, warnings, reason), SettingsRead::Loaded) << reason;
    EXPECT_EQ(read.speed, SpeedInstant);
    EXPECT_FALSE(read.sound);
    EXPECT_FALSE(read.frameRate);
    EXPECT_TRUE(warnings.empty());
    // Nothing but the settings file beside it.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::u8path(appData + "\\Tolvane"))) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    fs::remove_all(root);
}

TEST(SettingsWindows, WithoutAppDataTheSaveSaysSo)
{
    std::string reason;
    EXPECT_FALSE(SaveSettings(SettingsPath(UserEnvironment{nullptr, nullptr, nullptr, nullptr}), WindowShape{640, 480, false, false},
                              reason));
    EXPECT_EQ(reason, "no folder for the settings (APPDATA is not set)");
}

}  // namespace
