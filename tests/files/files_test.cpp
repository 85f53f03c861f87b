// Reading a whole file under a cap and replacing a file whole, on a real
// folder: the cap's edge, what is not a regular file, a writer that fails,
// and a symbolic link followed or replaced.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace fs = std::filesystem;

namespace {

struct Folder {
    Folder() : path(fs::path(testing::TempDir()) / ("tolvane-files-" + std::to_string(getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }
    fs::path path;
};

void Write(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileOrOverTheCap)
{
    Folder folder;
    Write(folder.File("at-cap"), std::string(16, 'a'));
    Write(folder.File("over-cap"), std::string(17, 'b'));
    Write(folder.File("empty"), "");
    fs::create_directory(folder.path / "folder");
    ASSERT_EQ(mkfifo(folder.File("pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        FileReadStatus status;
        size_t bytes;
        bool directory;
    };
    const Case cases[] = {
        {"at-cap", FileReadStatus::Read, 16, false},
        {"over-cap", FileReadStatus::TooLarge, 0, false},
        {"empty", FileReadStatus::Read, 0, false},
        {"folder", FileReadStatus::NotRegular, 0, true},
        // A pipe nobody writes into must not hang the reader.
        {"pipe", FileReadStatus::NotRegular, 0, false},
        {"missing", FileReadStatus::Missing, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> bytes{1, 2, 3};
        const FileRead read = ReadWholeFile(folder.File(c.name).c_str(), 16, bytes);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(bytes.size(), c.bytes);
        EXPECT_EQ(read.directory, c.directory);
    }
}

TEST(ReadWholeFile, ATooLargeFileThatClaimsLessIsRefusedByWhatItYields)
{
    // /proc files say they are empty and yield more.
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile("/proc/self/status", 8, bytes);
    EXPECT_EQ(read.status, FileReadStatus::TooLarge);
    EXPECT_EQ(read.size, 0);
}

bool WriteHello(std::FILE* file, void*)
{
    return std::fputs("hello", file) >= 0;
}

bool FailNoSpace(std::FILE* file, void*)
{
    std::fputs("half", file);
    errno = ENOSPC;
    return false;
}

const FileReplacement Private{nullptr, true, true, false, false};
const FileReplacement Shared{".tolvane-test-XXXXXX", false, false, true, true};

TEST(ReplaceFile, AFailedWriteLeavesWhatStoodThereAndNoNewFile)
{
    Folder folder;
    const std::string path = folder.File("target");
    Write(path, "before");
    for (const FileReplacement& how : {Private, Shared}) {
        ReplaceFailure failure;
        EXPECT_FALSE(ReplaceFile(path.c_str(), how, FailNoSpace, nullptr, failure));
        EXPECT_EQ(failure.step, ReplaceStep::Write);
        EXPECT_EQ(failure.error, ENOSPC);
        EXPECT_FALSE(failure.temporary.empty());
        EXPECT_EQ(Contents(path), "before");
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
    }
}

TEST(ReplaceFile, APrivateFileIsTheUsersAloneASharedOneFollowsTheUmask)
{
    Folder folder;
    const mode_t mask = umask(022);
    for (const auto& [how, mode] : {std::pair{Private, 0600}, std::pair{Shared, 0644}}) {
        const std::string path = folder.File(how.privateFile ? "private" : "shared");
        ReplaceFailure failure;
        ASSERT_TRUE(ReplaceFile(path.c_str(), how, WriteHello, nullptr, failure));
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, static_cast<mode_t>(mode)) << path;
        EXPECT_EQ(Contents(path), "hello");
    }
    umask(mask);
}

TEST(ReplaceFile, ASymbolicLinkIsFollowedOnlyWhenAsked)
{
    Folder folder;
    const std::string real = folder.File("real");
    const std::string link = folder.File("link");
    for (const FileReplacement& how : {Shared, Private}) {
        Write(real, "before");
        fs::remove(link);
        fs::create_symlink(real, link);
        ReplaceFailure failure;
        ASSERT_TRUE(ReplaceFile(link.c_str(), how, WriteHello, nullptr, failure));
        EXPECT_EQ(fs::is_symlink(link), how.throughLinks);
        EXPECT_EQ(Contents(real), how.throughLinks ? "hello" : "before");
        EXPECT_EQ(Contents(link), "hello");
    }
}

// A link to a file still to come, in a folder that exists, names where the
// file goes: through a relative link and a chain of two as well. A loop of
// links is no place at all.
TEST(ReplaceFile, ALinkToAFileStillToComeIsWrittenWhereItPoints)
{
    Folder folder;
    fs::create_directories(folder.path / "pictures");
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // link, where it points
        const char* written;  // the file that gets the content, in the folder
    } cases[] = {
        {"an absolute link", {{"a", nullptr}}, "pictures/a.png"},
        {"a relative link", {{"b", "pictures/b.png"}}, "pictures/b.png"},
        {"a chain of two", {{"c", "c2"}, {"c2", "pictures/c.png"}}, "pictures/c.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [link, to] : c.links) {
            fs::create_symlink(to != nullptr ? fs::path(to) : folder.path / c.written, folder.path / link);
        }
        const std::string path = folder.File(c.links.front().first);
        ReplaceFailure failure;
        ASSERT_TRUE(ReplaceFile(path.c_str(), Shared, WriteHello, nullptr, failure)) << failure.error;
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(Contents(folder.File(c.written)), "hello");
    }
    fs::create_symlink("loop2", folder.path / "loop1");
    fs::create_symlink("loop1", folder.path / "loop2");
    ReplaceFailure failure;
    EXPECT_FALSE(ReplaceFile(folder.File("loop1").c_str(), Shared, WriteHello, nullptr, failure));
    EXPECT_EQ(failure.step, ReplaceStep::Resolve);
    EXPECT_EQ(failure.error, ELOOP);
}

TEST(ReplaceFile, WhatIsNoRegularFileIsNeverReplaced)
{
    Folder folder;
    const std::string pipe = folder.File("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    fs::create_directory(folder.File("folder"));
    fs::create_symlink("pipe", folder.File("to-pipe"));
    const FileReplacement followed{"saved.new-XXXXXX", false, false, true, false};
    for (const char* name : {"pipe", "to-pipe", "folder"}) {
        ReplaceFailure failure;
        EXPECT_FALSE(ReplaceFile(folder.File(name).c_str(), followed, WriteHello, nullptr, failure)) << name;
        EXPECT_EQ(failure.step, ReplaceStep::NotRegular) << name;
        EXPECT_TRUE(failure.temporary.empty()) << name;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_symlink(folder.File("to-pipe")));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 3);
}

TEST(LockFile, TwoLocksOnOneFileExcludeEachOtherUntilOneLetsGo)
{
    Folder folder;
    const std::string path = folder.File("saving.lock");
    FileLock first, second;
    bool busy = false;
    int error = 0;
    ASSERT_TRUE(LockFile(path, false, first, busy, error)) << error;
    EXPECT_FALSE(LockFile(path, false, second, busy, error));
    EXPECT_TRUE(busy);
    EXPECT_EQ(second.handle, -1);
    UnlockFile(first);
    EXPECT_EQ(first.handle, -1);
    EXPECT_TRUE(LockFile(path, true, second, busy, error));
    EXPECT_FALSE(busy);
    UnlockFile(second);
    EXPECT_FALSE(LockFile(folder.File("missing/saving.lock"), false, first, busy, error));
    EXPECT_FALSE(busy);
    EXPECT_EQ(error, ENOENT);
}

}  // namespace
