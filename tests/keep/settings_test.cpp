// The settings file: where it lies, what counts as a usable one, writing it
// whole, and the window's first size on displays of several sizes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/keep/settings.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() : path(fs::path(testing::TempDir()) / ("tolvane-settings-" + std::to_string(getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder()
    {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_all, ignored);
        fs::remove_all(path, ignored);
    }
    std::string Write(const std::string& text) const
    {
        const std::string file = (path / "settings").string();
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    fs::path path;
};

TEST(Settings, PathFollowsTheXdgRules)
{
    EXPECT_EQ(SettingsPath({"/x/config", nullptr, "/home/u", nullptr}), "/x/config/tolvane/settings");
    EXPECT_EQ(SettingsPath({nullptr, nullptr, "/home/u", nullptr}), "/home/u/.config/tolvane/settings");
    EXPECT_EQ(SettingsPath({"", nullptr, "/home/u", nullptr}), "/home/u/.config/tolvane/settings");
    // A relative XDG_CONFIG_HOME is to be ignored.
    EXPECT_EQ(SettingsPath({"config", nullptr, "/home/u", nullptr}), "/home/u/.config/tolvane/settings");
    EXPECT_EQ(SettingsPath({nullptr, nullptr, nullptr, nullptr}), "");
    // APPDATA is Windows' own.
    EXPECT_EQ(SettingsPath({nullptr, nullptr, nullptr, "/home/u/AppData"}), "");
}

TEST(Settings, FilesThatMakeSenseAreTakenAndOthersIgnoredWithAReason)
{
    struct Case {
        const char* what;
        const char* text;
        SettingsRead result;
        WindowShape shape;
        const char* reason;  // a part of it
    } cases[] = {
        {"as written", "# a comment\nwidth 1280\nheight 960\nfullscreen 0\nmaximised 0\n", SettingsRead::Loaded,
         {1280, 960, false, false}, ""},
        {"any order, spaces, fullscreen", "  fullscreen 1\nheight\t1440 \nwidth 1920", SettingsRead::Loaded,
         {1920, 1440, true, false}, ""},
        {"maximised, with the size it comes back to", "width 1280\nheight 960\nfullscreen 0\nmaximised 1\n",
         SettingsRead::Loaded, {1280, 960, false, true}, ""},
        {"a name from a later version", "width 640\nheight 480\nfullscreen 0\nzoom 3\n", SettingsRead::Loaded,
         {640, 480, false, false}, ""},
        {"maximised yes", "width 1280\nheight 960\nfullscreen 0\nmaximised yes\n", SettingsRead::Ignored, {}, "maximised"},
        {"empty", "", SettingsRead::Ignored, {}, "no width"},
        {"cut short", "width 1280\nhei", SettingsRead::Ignored, {}, "line 2"},
        {"below the smallest window", "width 320\nheight 240\nfullscreen 0\n", SettingsRead::Ignored, {}, "width"},
        {"absurdly large", "width 99999999\nheight 960\nfullscreen 0\n", SettingsRead::Ignored, {}, "width"},
        {"negative", "width 1280\nheight -960\nfullscreen 0\n", SettingsRead::Ignored, {}, "height"},
        {"not a number", "width 1280px\nheight 960\nfullscreen 0\n", SettingsRead::Ignored, {}, "line 1"},
        {"two values", "width 1280 960\nheight 960\nfullscreen 0\n", SettingsRead::Ignored, {}, "line 1"},
        {"fullscreen yes", "width 1280\nheight 960\nfullscreen yes\n", SettingsRead::Ignored, {}, "fullscreen"},
        {"binary junk", "\x89PNG\r\n\x1a\n\x01\x02", SettingsRead::Ignored, {}, "line"},
    };
    for (const Case& c : cases) {
        Folder folder;
        WindowShape shape{7, 7, false, false};
        std::string reason;
        EXPECT_EQ(LoadSettings(folder.Write(c.text), shape, reason), c.result) << c.what;
        if (c.result == SettingsRead::Loaded) {
            EXPECT_EQ(shape.width, c.shape.width) << c.what;
            EXPECT_EQ(shape.height, c.shape.height) << c.what;
            EXPECT_EQ(shape.fullscreen, c.shape.fullscreen) << c.what;
            EXPECT_EQ(shape.maximised, c.shape.maximised) << c.what;
        } else {
            EXPECT_EQ(shape.width, 7) << c.what << ": an ignored file changes nothing";
            EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
            EXPECT_EQ(reason.find('\n'), std::string::npos) << c.what;
        }
    }
}

TEST(Settings, MissingIsAFirstStartAndWhatIsNoFileIsIgnored)
{
    Folder folder;
    WindowShape shape{};
    std::string reason;
    EXPECT_EQ(LoadSettings((folder.path / "none").string(), shape, reason), SettingsRead::Missing);
    EXPECT_EQ(LoadSettings(folder.path.string(), shape, reason), SettingsRead::Ignored);
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(LoadSettings(folder.Write(std::string(100000, ' ')), shape, reason), SettingsRead::Ignored);
    EXPECT_NE(reason.find("larger"), std::string::npos);
}

TEST(SettingsOptions, EveryChoiceRoundTripsWithTheWindow)
{
    Folder folder;
    const std::string path = (folder.path / "tolvane" / "settings").string();
    const Options choices[] = {
        {SpeedNormal, true, true},
        {SpeedFast, false, true},
        {SpeedInstant, true, false},
        {SpeedInstant, false, false},
    };
    for (const Options& chosen : choices) {
        std::string reason;
        ASSERT_TRUE(SaveSettings(path, WindowShape{1280, 960, false, true}, chosen, reason)) << reason;
        WindowShape shape{};
        Options read{SpeedFast, false, false};
        std::vector<std::string> warnings;
        ASSERT_EQ(LoadSettings(path, shape, read, warnings, reason), SettingsRead::Loaded) << reason;
        EXPECT_EQ(read.speed, chosen.speed);
        EXPECT_EQ(read.sound, chosen.sound);
        EXPECT_EQ(read.frameRate, chosen.frameRate);
        EXPECT_TRUE(warnings.empty());
        EXPECT_EQ(shape.width, 1280);
        EXPECT_TRUE(shape.maximised);
    }
}

TEST(SettingsOptions, MissingLinesReadAsDefaultsAndEachBadValueWarnsOnce)
{
    const std::string window = "width 1280\nheight 960\nfullscreen 0\n";
    struct Case {
        const char* what;
        std::string text;
        SettingsRead result;
        Options options;
        std::vector<std::string> warnings;
    } cases[] = {
        {"a file from before the options were kept", window, SettingsRead::Loaded, {}, {}},
        {"the options alone, the window's lines missing", "speed fast\nsound off\n", SettingsRead::Ignored,
         {SpeedFast, false, true}, {}},
        {"all three, with comments and spaces", window + "  speed   instant  # at once\nsound off\nframe-rate off\n",
         SettingsRead::Loaded, {SpeedInstant, false, false}, {}},
        {"a bad speed: the default, the rest kept", window + "speed slow\nsound off\n", SettingsRead::Loaded,
         {SpeedNormal, false, true}, {"line 4: speed is not normal, fast or instant; the speed is normal"}},
        {"no value and two values", window + "sound\nframe-rate on off\n", SettingsRead::Loaded, {},
         {"line 4: sound is neither on nor off; it is on", "line 5: frame-rate is neither on nor off; it is on"}},
        {"a bad value after a good one", window + "speed fast\nspeed Fast\nframe-rate 0\n", SettingsRead::Loaded,
         {SpeedNormal, true, true},
         {"line 5: speed is not normal, fast or instant; the speed is normal",
          "line 6: frame-rate is neither on nor off; it is on"}},
    };
    Folder folder;
    for (const Case& c : cases) {
        WindowShape shape{};
        Options read;
        std::vector<std::string> warnings;
        std::string reason;
        EXPECT_EQ(LoadSettings(folder.Write(c.text), shape, read, warnings, reason), c.result) << c.what;
        EXPECT_EQ(read.speed, c.options.speed) << c.what;
        EXPECT_EQ(read.sound, c.options.sound) << c.what;
        EXPECT_EQ(read.frameRate, c.options.frameRate) << c.what;
        EXPECT_EQ(warnings, c.warnings) << c.what;
        if (c.result == SettingsRead::Loaded) {
            EXPECT_EQ(shape.width, 1280) << c.what;
        }
    }
    // No file at all: the defaults, and nothing to warn about.
    Options read{SpeedFast, false, false};
    std::vector<std::string> warnings;
    WindowShape shape{};
    std::string reason;
    EXPECT_EQ(LoadSettings((folder.path / "none").string(), shape, read, warnings, reason), SettingsRead::Missing);
    EXPECT_EQ(read.speed, SpeedFast);
    EXPECT_TRUE(warnings.empty());
}

TEST(Settings, SavedWholeIntoNewFoldersAndReadBack)
{
    Folder folder;
    const std::string path = (folder.path / "a" / "b" / "tolvane" / "settings").string();
    std::string reason;
    ASSERT_TRUE(SaveSettings(path, WindowShape{1280, 960, true, false}, reason)) << reason;
    ASSERT_TRUE(SaveSettings(path, WindowShape{1440, 1080, false, true}, reason)) << reason;
    WindowShape shape{};
    ASSERT_EQ(LoadSettings(path, shape, reason), SettingsRead::Loaded) << reason;
    EXPECT_EQ(shape.width, 1440);
    EXPECT_EQ(shape.height, 1080);
    EXPECT_FALSE(shape.fullscreen);
    EXPECT_TRUE(shape.maximised);
    // Nothing but the file is left beside it: no temporary file.
    int32_t files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        EXPECT_EQ(entry.path().filename(), "settings");
        ++files;
    }
    EXPECT_EQ(files, 1);
    struct stat info {};
    ASSERT_EQ(stat(fs::path(path).parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A settings file that is a symbolic link (into a folder of dotfiles) stays
// one, and the file it names, there or still to come, gets the settings.
// What a save killed halfway left where the file went (the link's folder or
// the plain file's) goes once it is stale; a fresh one (a save under way in
// another game) and files of the player's stay.
TEST(Settings, SavedThroughALinkAndLeftoversOfOldSavesRemoved)
{
    Folder folder;
    const fs::path config = folder.path / "tolvane";
    const fs::path dotfiles = folder.path / "dotfiles";
    fs::create_directories(config);
    fs::create_directories(dotfiles);
    const auto fiveMinutesAgo = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    struct Case {
        const char* name;
        bool link;
        bool targetExists;
    } cases[] = {
        {"a plain file", false, true},
        {"a link to a file", true, true},
        {"a link to a file still to come", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = config / "settings";
        const fs::path target = c.link ? dotfiles / "tolvane-settings" : path;
        fs::remove(path);
        fs::remove(target);
        if (c.targetExists) std::ofstream(target) << "width 700\n";
        if (c.link) fs::create_symlink("../dotfiles/tolvane-settings", path);
        const fs::path where = target.parent_path();
        const fs::path stale = where / "settings.new-Ab12Cd";
        const fs::path fresh = where / "settings.new-Ef34Gh";
        const fs::path players = where / "settings.backup";
        for (const fs::path& leftover : {stale, fresh, players}) std::ofstream(leftover) << "x";
        fs::last_write_time(stale, fiveMinutesAgo);
        fs::last_write_time(players, fiveMinutesAgo);
        std::string reason;
        ASSERT_TRUE(SaveSettings(path.string(), WindowShape{1280, 960, false, false}, reason)) << reason;
        EXPECT_EQ(fs::is_symlink(path), c.link);
        WindowShape shape{};
        ASSERT_EQ(LoadSettings(target.string(), shape, reason), SettingsRead::Loaded) << reason;
        EXPECT_EQ(shape.width, 1280);
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(fresh));
        EXPECT_TRUE(fs::exists(players));
        fs::remove(fresh);
        fs::remove(players);
    }
}

// A save that fails at the last step, the rename (here a folder stands at
// the file's path, which not even root can replace), says why and leaves
// neither a half file nor its temporary file behind.
TEST(Settings, AFailedSaveLeavesWhatStoodThereAndNoTemporaryFile)
{
    Folder folder;
    const fs::path path = folder.path / "settings";
    fs::create_directories(path / "kept");
    std::string reason;
    EXPECT_FALSE(SaveSettings(path.string(), WindowShape{1920, 1440, false, false}, reason));
    EXPECT_NE(reason.find(path.string()), std::string::npos) << reason;
    EXPECT_TRUE(fs::is_directory(path / "kept"));
    int32_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder.path)) {
        EXPECT_EQ(entry.path().filename(), "settings");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST(Settings, AFolderInTheWayIsAFailedSave)
{
    Folder folder;
    std::ofstream((folder.path / "tolvane").string()) << "a file where the folder goes";
    std::string reason;
    EXPECT_FALSE(SaveSettings((folder.path / "tolvane" / "settings").string(), WindowShape{640, 480, false, false}, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(SaveSettings("", WindowShape{640, 480, false, false}, reason));
}

TEST(FirstWindow, LargestWholeScaleOfAtLeastTwoInThreeQuartersOfTheDisplay)
{
    struct Case {
        int32_t usableWidth, usableHeight;
        int32_t width, height;
    } cases[] = {
        {3840, 2160, 1920, 1440},  // 3x
        {3840, 2112, 1920, 1440},  // a panel below: still 3x
        {2560, 1440, 1280, 960},   // 2x
        {2560, 1400, 1280, 960},   // a panel: 1400 * 3/4 = 1050 still holds 960
        {1920, 1080, 640, 480},    // 2x would be 960 rows of 810: stays 1x
        {1024, 768, 640, 480},
        {0, 0, 640, 480},          // no display known
        {7680, 4320, 3840, 2880},  // 6x
    };
    for (const Case& c : cases) {
        const WindowShape shape = FirstWindowShape(c.usableWidth, c.usableHeight);
        EXPECT_EQ(shape.width, c.width) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(shape.height, c.height) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_FALSE(shape.fullscreen);
    }
}

}  // namespace
