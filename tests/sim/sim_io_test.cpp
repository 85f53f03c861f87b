// tolvane-sim's files and streams when they fail: a frame that cannot be
// written leaves whatever stood at its path alone, lost output is an error,
// a script that is no file is refused like any unreadable one, and the
// command line answers --help and --version and names what it refuses. Each run
// is the real binary in a child process, in a folder of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "tests/support/child_process.h"
#include "tolvane_version.h"

namespace {

struct SimOptions {
    const char* stdoutPath = nullptr;
    rlim_t fileSizeLimit = 0;
};

ChildRun RunSimIn(const std::string& folder, const std::vector<std::string>& args,
                  const SimOptions& options = {})
{
    std::vector<std::string> command{TOLVANE_SIM};
    command.insert(command.end(), args.begin(), args.end());
    ChildOptions child;
    child.folder = folder;
    child.stdoutPath = options.stdoutPath;
    child.fileSizeLimit = options.fileSizeLimit;
    return RunChild(command, child);
}

// A fresh folder for one test, inside a parent that also takes the sim's
// captured streams; removed with everything in it afterwards.
class SimFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/tolvane-sim-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        parent_ = pattern;
        dir_ = parent_ + "/work";
        ASSERT_EQ(mkdir(dir_.c_str(), 0755), 0);
        // The real /dev/full is never handed to the sim as a path: only
        // links to it and copies of it made here.
        ASSERT_TRUE(IsCharDevice("/dev/full"));
    }

    void TearDown() override
    {
        EXPECT_TRUE(IsCharDevice("/dev/full"));
        std::string command = "rm -rf '" + parent_ + "'";
        if (!parent_.empty()) {
            EXPECT_EQ(std::system(command.c_str()), 0);
        }
    }

    static bool IsCharDevice(const std::string& path)
    {
        struct stat info{};
        return lstat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The names in the folder, sorted.
    std::vector<std::string> Names()
    {
        std::vector<std::string> names;
        const std::string command = "ls -A '" + dir_ + "'";
        FILE* list = popen(command.c_str(), "r");
        char line[4096];
        while (std::fgets(line, sizeof line, list) != nullptr) {
            names.emplace_back(line, std::strcspn(line, "\n"));
        }
        pclose(list);
        return names;
    }

    std::string parent_;
    std::string dir_;
};

bool IsPngFile(const std::string& path)
{
    return ReadFileText(path).rfind("\x89PNG\r\n\x1a\n", 0) == 0;
}

int32_t LineCount(const std::string& text)
{
    int32_t lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

}  // namespace

TEST_F(SimFolder, FailedFrameLeavesWhatStoodAtItsPath)
{
    ASSERT_EQ(symlink("/dev/full", (dir_ + "/full-link").c_str()), 0);
    Write("old.png", "the picture before");
    ASSERT_EQ(mkdir((dir_ + "/folder").c_str(), 0755), 0);
    Write("folder/inside", "kept");
    // A device node of our own, where we may make one: the same device as
    // /dev/full, so that losing it costs nothing.
    const bool ownDevice = mknod((dir_ + "/full-copy").c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0;
    if (!ownDevice) std::printf("not root: no device node of our own to write a frame to\n");

    struct Case {
        const char* target;
        rlim_t fileSizeLimit;
        const char* reason;  // in the one line on stderr
    } cases[] = {
        {"full-link", 0, "No space left on device"},
        {"full-copy", 0, "No space left on device"},
        {"old.png", 4096, "File too large"},
        {"new.png", 4096, "File too large"},
        {"folder", 0, "Is a directory"},
    };
    for (const Case& c : cases) {
        if (!ownDevice && std::strcmp(c.target, "full-copy") == 0) continue;
        Write("script.txt", std::string("tick\nframe ") + c.target + "\n");
        SimOptions options;
        options.fileSizeLimit = c.fileSizeLimit;
        const ChildRun run = RunSimIn(dir_, {"script.txt"}, options);
        EXPECT_EQ(run.status, 2) << c.target;
        EXPECT_EQ(run.err, std::string("tolvane-sim: line 2: cannot write frame '") + c.target +
                               "': " + c.reason + "\n");
    }
    // Everything stands as it stood, and nothing else was left behind.
    char linked[64] = {};
    EXPECT_EQ(readlink((dir_ + "/full-link").c_str(), linked, sizeof linked - 1), 9);
    EXPECT_STREQ(linked, "/dev/full");
    if (ownDevice) {
        EXPECT_TRUE(IsCharDevice(dir_ + "/full-copy"));
    }
    EXPECT_EQ(ReadFileText(dir_ + "/old.png"), "the picture before");
    EXPECT_EQ(ReadFileText(dir_ + "/folder/inside"), "kept");
    std::vector<std::string> expected = {"folder", "full-link", "old.png", "script.txt"};
    if (ownDevice) expected.insert(expected.begin() + 1, "full-copy");
    EXPECT_EQ(Names(), expected);
}

TEST_F(SimFolder, FrameReplacesAFileWholeAndWritesThroughLinks)
{
    Write("old.png", "the picture before");
    ASSERT_EQ(mkdir((dir_ + "/pictures").c_str(), 0755), 0);
    Write("pictures/target.png", "linked picture before");
    ASSERT_EQ(symlink("pictures/target.png", (dir_ + "/link.png").c_str()), 0);
    // A link to a picture still to come is written where it points.
    ASSERT_EQ(symlink("pictures/to-come.png", (dir_ + "/dangling.png").c_str()), 0);
    Write("script.txt", "tick\nframe old.png\nframe new.png\nframe link.png\nframe dangling.png\n");
    const mode_t mask = umask(022);
    const ChildRun run = RunSimIn(dir_, {"script.txt"});
    umask(mask);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(IsPngFile(dir_ + "/old.png"));
    EXPECT_TRUE(IsPngFile(dir_ + "/new.png"));
    // The link stays a link; the picture it names is replaced.
    struct stat info{};
    ASSERT_EQ(lstat((dir_ + "/link.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(IsPngFile(dir_ + "/pictures/target.png"));
    ASSERT_EQ(lstat((dir_ + "/dangling.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_TRUE(IsPngFile(dir_ + "/pictures/to-come.png"));
    // A frame is an ordinary file for everyone to read, as any file written
    // with this umask.
    ASSERT_EQ(stat((dir_ + "/new.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"dangling.png", "link.png", "new.png", "old.png", "pictures",
                                                 "script.txt"}));
}

TEST_F(SimFolder, LostOutputIsOneLineAndStatusOne)
{
    std::string manyDumps;
    for (int32_t i = 0; i < 200; ++i) manyDumps += "dump\n";
    struct Case {
        const char* name;
        std::string script;
    } cases[] = {
        {"one dump, lost in the final flush", "dump\n"},
        {"many dumps, lost on the way", manyDumps},
    };
    for (const Case& c : cases) {
        Write("script.txt", c.script);
        SimOptions options;
        options.stdoutPath = "/dev/full";  // opened for writing only
        const ChildRun run = RunSimIn(dir_, {"script.txt"}, options);
        EXPECT_EQ(run.status, 1) << c.name;
        EXPECT_EQ(run.err, "tolvane-sim: cannot write the output: No space left on device\n") << c.name;
    }
}

TEST_F(SimFolder, ScriptThatIsNoFileIsOneLineAndStatusTwo)
{
    ASSERT_EQ(mkdir((dir_ + "/scripts").c_str(), 0755), 0);
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"scripts", "tolvane-sim: cannot read script 'scripts': Is a directory\n"},
        {"missing.txt", "tolvane-sim: cannot read script 'missing.txt': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunSimIn(dir_, {c.script});
        EXPECT_EQ(run.status, 2) << c.script;
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(SimFolder, ErrorLinesQuoteInputShortAndPrintable)
{
    // A NUL, an escape sequence and a 10 MB word, as the binary sees them.
    std::string script = std::string("click 1\0x\n", 10);
    Write("nul.txt", script);
    Write("escape.txt", "\x1b]0;owned\x07\x1b[2J\n");
    Write("long.txt", std::string(10 * 1024 * 1024, 'w') + "\n");
    struct Case {
        const char* script;
        const char* err;
    } cases[] = {
        {"nul.txt", "tolvane-sim: line 1: cell '1\\x00x' is not a cell index from 0 to 53\n"},
        {"escape.txt", "tolvane-sim: line 1: unknown command '\\x1b]0;owned\\x07\\x1b[2J'\n"},
        {"long.txt", "tolvane-sim: line 1: unknown command 'wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww...'\n"},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunSimIn(dir_, {c.script});
        EXPECT_EQ(run.status, 2) << c.script;
        // Cut short, so that a failure does not print the whole word.
        EXPECT_EQ(run.err.substr(0, 200), c.err);
        EXPECT_EQ(LineCount(run.err), 1);
    }
    // Names from the command line and the script are quoted the same way.
    Write("frame.txt", "tick\nframe no\x1b[1mdir/x.png\n");
    const ChildRun frame = RunSimIn(dir_, {"frame.txt"});
    EXPECT_EQ(frame.status, 2);
    EXPECT_EQ(frame.err,
              "tolvane-sim: line 2: cannot write frame 'no\\x1b[1mdir/x.png': No such file or directory\n");
    const ChildRun name = RunSimIn(dir_, {"no\x1b[1m.txt"});
    EXPECT_EQ(name.status, 2);
    EXPECT_EQ(name.err, "tolvane-sim: cannot read script 'no\\x1b[1m.txt': No such file or directory\n");
}

TEST_F(SimFolder, CommandLineHelpVersionAndBadArguments)
{
    Write("-script.txt", "dump\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* outStart;  // what standard output begins with
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: tolvane-sim [--scale N] [--game N] [SCRIPT]\n", ""},
        {{"--scale", "2", "--help"}, 0, "Usage: tolvane-sim", ""},
        {{"--version"}, 0, "tolvane-sim " TOLVANE_VERSION "\n", ""},
        {{"--frob"}, 2, "", "tolvane-sim: unknown option '--frob' (see 'tolvane-sim --help')\n"},
        {{"-x\x1b[2J"}, 2, "", "tolvane-sim: unknown option '-x\\x1b[2J' (see 'tolvane-sim --help')\n"},
        {{"a.txt", "b.txt"}, 2, "", "tolvane-sim: one script at most, not also 'b.txt' (see 'tolvane-sim --help')\n"},
        {{"--scale", "5"}, 2, "", "tolvane-sim: --scale takes a whole number from 1 to 4, not '5'\n"},
        {{"--scale"}, 2, "", "tolvane-sim: --scale takes a whole number from 1 to 4, not ''\n"},
        {{"--game"}, 2, "", "tolvane-sim: --game takes a whole number from 1 to 2147483647, not ''\n"},
        {{"--game", "2", "--game", "0"}, 2, "", "tolvane-sim: --game takes a whole number from 1 to 2147483647, not '0'\n"},
        // After "--" a name that starts with a dash is a script's.
        {{"--", "-script.txt"}, 0, "{", ""},
    };
    for (const Case& c : cases) {
        const ChildRun run = RunSimIn(dir_, c.args);
        const std::string shown = c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : "");
        EXPECT_EQ(run.status, c.status) << shown;
        EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << shown << ": " << run.out.substr(0, 80);
        EXPECT_EQ(run.err, c.err) << shown;
    }
    // The help names every script command.
    const ChildRun help = RunSimIn(dir_, {"--help"});
    for (const char* command : {"move X Y", "release", "click CELL", "tick [N]", "settle", "dump", "frame FILE"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
}
