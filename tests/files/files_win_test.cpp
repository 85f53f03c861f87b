// The files room on Windows, on the real file system under Wine: a file
// read whole comes back byte for byte (text mode would end a file at its
// first Ctrl+Z and turn "\r\n" into "\n"), what is no regular file is
// refused, a file written beside its place takes it through MoveFileExW in
// a folder named with Hangul and accents, and the folders on the way are
// made from either slash.
#include <gtest/gtest.h>
#include <process.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own under the temporary folder, its name with
// Hangul and an accent, as a user's folder may be.
struct Scratch {
    Scratch()
    {
        path = fs::temp_directory_path() /
               fs::u8path("tolvane-\xED\x95\x9C\xEA\xB8\x80-J\xC3\xBCrgen-" + std::to_string(_getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Scratch() { fs::remove_all(path); }
    std::string At(const char* name) const { return (path / fs::u8path(name)).u8string(); }
    fs::path path;
};

const std::string Awkward("line\r\nnext\x1a after the Ctrl+Z\0and a zero\n", 44);

bool WriteAwkward(std::FILE* file, void*)
{
    return std::fwrite(Awkward.data(), 1, Awkward.size(), file) == Awkward.size();
}

bool FailToWrite(std::FILE*, void*)
{
    errno = ENOSPC;
    return false;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(fs::u8path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

size_t FilesIn(const fs::path& folder)
{
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) count += entry.is_regular_file() ? 1 : 0;
    return count;
}

TEST(FilesWindows, AFileIsReadWholeByteForByte)
{
    Scratch scratch;
    const std::string path = scratch.At("\xEC\x84\xA4\xEC\xA0\x95.bin");
    std::ofstream(fs::u8path(path), std::ios::binary) << Awkward;
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile(path.c_str(), 1024, bytes);
    ASSERT_EQ(read.status, FileReadStatus::Read);
    EXPECT_EQ(read.size, static_cast<int64_t>(Awkward.size()));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), Awkward);
}

TEST(FilesWindows, WhatIsNoRegularFileOrOverTheCapIsRefused)
{
    Scratch scratch;
    const std::string big = scratch.At("big");
    std::ofstream(fs::u8path(big), std::ios::binary) << std::string(2000, 'x');
    const struct {
        const char* what;
        std::string path;
        FileReadStatus status;
        bool directory;
        int error;
    } cases[] = {
        {"nothing there", scratch.At("missing"), FileReadStatus::Missing, false, ENOENT},
        {"nothing there, nor its folder", scratch.At("no\\such\\folder"), FileReadStatus::Missing, false, ENOENT},
        {"a folder", scratch.path.u8string(), FileReadStatus::NotRegular, true, 0},
        {"the NUL device", "NUL", FileReadStatus::NotRegular, false, 0},
        {"larger than the cap", big, FileReadStatus::TooLarge, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes;
        const FileRead read = ReadWholeFile(c.path.c_str(), 1024, bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.directory, c.directory);
        if (c.error != 0) {
            EXPECT_EQ(read.error, c.error);
        }
        EXPECT_TRUE(bytes.empty());
    }
}

TEST(FilesWindows, AFileWrittenBesideTakesThePlaceOfTheOldOne)
{
    Scratch scratch;
    const std::string path = scratch.At("settings");
    std::ofstream(fs::u8path(path), std::ios::binary) << "old";
    for (bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "synced" : "not synced");
        ReplaceFailure failure;
        ASSERT_TRUE(ReplaceFile(path.c_str(), FileReplacement{nullptr, true, sync, true, true}, WriteAwkward,
                                nullptr, failure))
            << failure.error;
        EXPECT_EQ(Contents(path), Awkward);
        EXPECT_EQ(FilesIn(scratch.path), 1u);
    }
}

TEST(FilesWindows, AFailedWriteLeavesWhatStoodThereAndNoNewFile)
{
    Scratch scratch;
    const std::string path = scratch.At("frame.png");
    std::ofstream(fs::u8path(path), std::ios::binary) << "old";
    ReplaceFailure failure;
    EXPECT_FALSE(ReplaceFile(path.c_str(), FileReplacement{".tolvane-frame-XXXXXX", false, false, true, true},
                             FailToWrite, nullptr, failure));
    EXPECT_EQ(failure.step, ReplaceStep::Write);
    EXPECT_EQ(failure.error, ENOSPC);
    EXPECT_NE(failure.temporary.find(".tolvane-frame-"), std::string::npos);
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(FilesIn(scratch.path), 1u);

    // A folder in the way cannot be replaced by a file.
    const std::string folder = scratch.At("a-folder");
    fs::create_directory(fs::u8path(folder));
    EXPECT_FALSE(ReplaceFile(folder.c_str(), FileReplacement{nullptr, true, true, true, true}, WriteAwkward, nullptr,
                             failure));
    EXPECT_EQ(failure.step, ReplaceStep::Rename);
    EXPECT_TRUE(fs::is_directory(fs::u8path(folder)));
    EXPECT_EQ(FilesIn(scratch.path), 1u);
}

// The new files a killed run left beside the settings go once they are a
// minute old; one being written now, and any other name, stay.
TEST(FilesWindows, StaleNewFilesBesideArePutAwayAndNothingElse)
{
    Scratch scratch;
    const auto make = [&](const char* name, std::chrono::minutes age) {
        const fs::path path = fs::u8path(scratch.At(name));
        std::ofstream(path, std::ios::binary) << "x";
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
        return path;
    };
    const fs::path stale = make("settings.a1b2c3", std::chrono::minutes(5));
    const fs::path fresh = make("settings.d4e5f6", std::chrono::minutes(0));
    const fs::path other = make("scores.a1b2c3", std::chrono::minutes(5));
    const fs::path longer = make("settings.a1b2c3x", std::chrono::minutes(5));
    RemoveStaleSiblings(scratch.At("settings.zzzzzz"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(other));
    EXPECT_TRUE(fs::exists(longer));
}

TEST(FilesWindows, FoldersAreMadeFromEitherSlashAndAFileInTheWayStopsThem)
{
    Scratch scratch;
    const std::string root = scratch.path.u8string();
    std::string failed;
    int error = 0;
    ASSERT_TRUE(MakePrivateFolders(root + "\\AppData\\Roaming/Tolvane\\", failed, error)) << failed;
    EXPECT_TRUE(fs::is_directory(fs::u8path(root + "\\AppData\\Roaming\\Tolvane")));
    // Again: every folder is there already.
    EXPECT_TRUE(MakePrivateFolders(root + "\\AppData\\Roaming\\Tolvane", failed, error)) << failed;

    std::ofstream(fs::u8path(root + "\\file"), std::ios::binary) << "x";
    EXPECT_FALSE(MakePrivateFolders(root + "\\file\\below", failed, error));
    EXPECT_EQ(failed, root + "\\file");
    EXPECT_EQ(error, EEXIST);
}

TEST(FilesWindows, TwoLocksOnOneFileExcludeEachOtherUntilOneLetsGo)
{
    Scratch scratch;
    const std::string path = scratch.At("saving.lock");
    FileLock first, second;
    bool busy = false;
    int error = 0;
    ASSERT_TRUE(LockFile(path, false, first, busy, error)) << error;
    EXPECT_FALSE(LockFile(path, false, second, busy, error));
    EXPECT_TRUE(busy);
    UnlockFile(first);
    EXPECT_TRUE(LockFile(path, true, second, busy, error));
    UnlockFile(second);
}

}  // namespace

