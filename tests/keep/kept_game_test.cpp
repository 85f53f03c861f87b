// The kept game and scores on disk: resumed when whole, set aside with one
// warning when damaged, and a failed save leaves the file saved before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "app/keep/kept_game.h"
#include "app/play/options.h"
#include "board/game.h"
#include "board/input.h"
#include "board/random.h"
#include "board/saved_game.h"
#include "board/scores.h"
#include "app/play/tick.h"
#include "app/play/loop.h"
#include "tests/support/test_support.h"

namespace {

std::string Slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

bool Exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// A folder of the test's own, emptied, and what LoadKept and the saves
// write as warnings.
struct KeptFixture : ::testing::Test {
    std::string folder;
    char* warnings = nullptr;
    size_t warningsSize = 0;
    std::FILE* warn = nullptr;
    FreshBoard fresh;

    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            if (c == '/') c = '-';  // a parameterised test's name has its case after a slash
        }
        folder = ::testing::TempDir() + "kept-" + name + "-" + std::to_string(getpid());
        ASSERT_EQ(std::system(("rm -rf '" + folder + "' && mkdir -p '" + folder + "'").c_str()), 0);
        warn = open_memstream(&warnings, &warningsSize);
        g_gameNumber = 1;
        g_highestGame = 1;
        g_scores.clear();
    }
    void TearDown() override
    {
        // Nothing after this test saves into its folder.
        LoadKept("", warn);
        std::fclose(warn);
        std::free(warnings);
        EXPECT_EQ(std::system(("chmod -R u+rwx '" + folder + "' 2>/dev/null; rm -rf '" + folder + "'").c_str()), 0);
    }
    std::string Warnings()
    {
        std::fflush(warn);
        return std::string(warnings, warningsSize);
    }
    std::string Game() const { return folder + "/game"; }
};

bool IsGameOne()
{
    const Board& b = *g_board;
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            if (b.tiles[row][column] != StartBoard[row][column]) return false;
        }
    }
    return g_gameNumber == 1 && b.score == 10 && b.phaseFrames == 0 && g_randomState == 3772987475u;
}

using KeptGame = KeptFixture;

TEST_F(KeptGame, MissingFilesStartGameOneSilently)
{
    LoadKept(folder, warn);
    EXPECT_EQ(Warnings(), "");
    EXPECT_TRUE(IsGameOne());
    EXPECT_TRUE(g_scores.empty());
}

TEST_F(KeptGame, AWholeFileResumesAndSavingWritesTheGameOnTheBoard)
{
    StartGame(5);
    g_board->score = 31;
    Put(Game(), FormatSavedGame(CurrentGame()));
    StartGame(1);
    LoadKept(folder, warn);
    EXPECT_EQ(Warnings(), "");
    EXPECT_EQ(g_gameNumber, 5);
    EXPECT_EQ(g_board->score, 31);
    g_board->score = 40;
    SaveKeptGame(warn);
    EXPECT_NE(Slurp(Game()).find("\nscore 40\n"), std::string::npos);
    EXPECT_EQ(Warnings(), "");
}

// A game saved as it stands is not written again: the exit after a move
// that was saved at rest, or after a resume with nothing played, costs no
// write.
TEST_F(KeptGame, AnUnchangedGameIsNotWrittenAgain)
{
    LoadKept(folder, warn);
    SaveKeptGame(warn);
    struct stat first {};
    ASSERT_EQ(stat(Game().c_str(), &first), 0);
    SaveKeptGame(warn);
    LoadKept(folder, warn);
    SaveKeptGame(warn);
    struct stat again {};
    ASSERT_EQ(stat(Game().c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, first.st_ino) << "the file was written anew";
    g_board->score = 3;
    SaveKeptGame(warn);
    ASSERT_EQ(stat(Game().c_str(), &again), 0);
    EXPECT_NE(again.st_ino, first.st_ino);
    EXPECT_EQ(Warnings(), "");
}

struct DamagedFile {
    const char* name;
    std::function<void(const std::string& path)> make;
};

class KeptGameDamaged : public KeptFixture, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(KeptGameDamaged, OneWarningTheFileKeptAsideAndGameOne)
{
    g_board->score = 77;  // not game 1's start
    GetParam().make(Game());
    const bool folderThere = Exists(Game() + "/inside");
    const std::string before = folderThere ? "" : Slurp(Game());
    LoadKept(folder, warn);
    const std::string warned = Warnings();
    EXPECT_EQ(warned.find("tolvane: warning: the kept game in " + Game() + " cannot be used ("), 0u) << warned;
    EXPECT_NE(warned.find("it is kept as " + Game() + ".bad and game 1 starts\n"), std::string::npos) << warned;
    EXPECT_EQ(warned.find('\n'), warned.size() - 1) << "one line: " << warned;
    EXPECT_TRUE(IsGameOne());
    EXPECT_FALSE(Exists(Game()));
    if (folderThere) {
        EXPECT_TRUE(Exists(Game() + ".bad/inside"));
    } else {
        EXPECT_EQ(Slurp(Game() + ".bad"), before);
    }
    // The next save writes the game anew and keeps what was set aside.
    SaveKeptGame(warn);
    EXPECT_EQ(Slurp(Game()), FormatSavedGame(CurrentGame()));
    EXPECT_TRUE(Exists(Game() + ".bad"));
}

std::string AtRestText()
{
    SavedGame saved{Board(), 3772987475u, 1, 1};
    SeedRandom(1);
    FillBoard(saved.board);
    return FormatSavedGame(saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptGameDamaged,
    ::testing::Values(
        DamagedFile{"Truncated", [](const std::string& p) { Put(p, AtRestText().substr(0, 200)); }},
        DamagedFile{"CodeOutOfRange",
                    [](const std::string& p) {
                        std::string text = AtRestText();
                        Put(p, text.replace(text.find("tiles\n") + 6, 2, "15"));
                    }},
        DamagedFile{"UnknownVersion",
                    [](const std::string& p) {
                        std::string text = AtRestText();
                        Put(p, text.replace(0, 20, "tolvane saved game 9"));
                    }},
        DamagedFile{"WrongPhase",
                    [](const std::string& p) {
                        std::string text = AtRestText();
                        Put(p, text.replace(text.find("\nphase 0") + 1, 7, "phase 9"));
                    }},
        DamagedFile{"AFallWithoutHoles",
                    [](const std::string& p) {
                        std::string text = AtRestText();
                        text.replace(text.find("\nphase 0") + 1, 7, "phase 3");
                        Put(p, text.replace(text.find("phaseFrames 0"), 13, "phaseFrames 2"));
                    }},
        DamagedFile{"BinaryJunk", [](const std::string& p) { Put(p, std::string("\0\x01\xfe\xff junk\x1b[2J", 12)); }},
        DamagedFile{"Empty", [](const std::string& p) { Put(p, ""); }},
        DamagedFile{"AFolder",
                    [](const std::string& p) {
                        mkdir(p.c_str(), 0700);
                        Put(p + "/inside", "x");
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& param) { return std::string(param.param.name); });

TEST_F(KeptGame, ASecondDamagedFileDoesNotReplaceTheFirstSetAside)
{
    Put(Game(), "first");
    LoadKept(folder, warn);
    Put(Game(), "second");
    LoadKept(folder, warn);
    EXPECT_EQ(Slurp(Game() + ".bad"), "first");
    EXPECT_EQ(Slurp(Game() + ".bad.2"), "second");
}

TEST_F(KeptGame, DamagedScoresAreSetAsideAndTheListStartsEmpty)
{
    Put(folder + "/scores", "tolvane scores 1\n10 1 2026-12-18\n20 2 2026-12-18\n");
    LoadKept(folder, warn);
    const std::string warned = Warnings();
    EXPECT_EQ(warned.find("tolvane: warning: the best scores in " + folder + "/scores cannot be used ("), 0u)
        << warned;
    EXPECT_NE(warned.find("it is kept as " + folder + "/scores.bad and the list starts empty\n"), std::string::npos);
    EXPECT_TRUE(g_scores.empty());
    EXPECT_TRUE(Exists(folder + "/scores.bad"));
    EXPECT_TRUE(IsGameOne());
}

// The end of a move notes its score and saves both files.
TEST_F(KeptGame, AMoveThatComesToRestIsSavedWithItsScore)
{
    LoadKept(folder, warn);
    OnPointerMove(*g_board, 32 + 64 + 32, 48 + 64 + 32);
    OnButtonRelease(*g_board);
    for (int i = 0; i < 2; ++i) {
        UpdateGame(*g_board, TickSeconds);
        KeepAfterTick(warn);
    }
    EXPECT_FALSE(Exists(Game())) << "a pick alone is no move";
    OnPointerMove(*g_board, 32 + 128 + 32, 48 + 64 + 32);
    OnButtonRelease(*g_board);
    for (int i = 0; i < 5000 && !Exists(Game()); ++i) {
        UpdateGame(*g_board, TickSeconds);
        KeepAfterTick(warn);
    }
    ASSERT_TRUE(Exists(Game()));
    EXPECT_EQ(Slurp(Game()), FormatSavedGame(CurrentGame()));
    EXPECT_EQ(g_board->score, 154);
    EXPECT_EQ(Slurp(folder + "/scores").find("tolvane scores 1\n# score game date, best first\n154 1 "), 0u)
        << Slurp(folder + "/scores");
    EXPECT_EQ(Warnings(), "");
}

// At Instant speed one frame takes the move from its start to rest: it is
// kept all the same.
TEST_F(KeptGame, AMoveThatOneFrameTakesToRestIsSavedWithItsScore)
{
    LoadKept(folder, warn);
    const Options kept = g_options;
    g_options.speed = SpeedInstant;
    for (const int32_t cell : {10, 11}) {
        OnPointerMove(*g_board, CellCentreX(*g_board, cell), CellCentreY(*g_board, cell));
        OnButtonRelease(*g_board);
        KeepBeforeFrame();
        RunFrameTicks(TickSeconds);
        KeepAfterTick(warn);
    }
    g_options = kept;
    EXPECT_TRUE(AtRest(*g_board));
    ASSERT_TRUE(Exists(Game()));
    EXPECT_EQ(Slurp(Game()), FormatSavedGame(CurrentGame()));
    EXPECT_EQ(Slurp(folder + "/scores").find("tolvane scores 1\n# score game date, best first\n154 1 "), 0u)
        << Slurp(folder + "/scores");
}

// A disk that takes no more: the file size limit makes every write of the
// new file fail, as root too.
TEST_F(KeptGame, AFailedSaveWarnsOnceAndLeavesTheFileSavedBefore)
{
    LoadKept(folder, warn);
    SaveKeptGame(warn);
    const std::string before = Slurp(Game());
    ASSERT_FALSE(before.empty());
    g_board->score = 99;
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 64;
    const sighandler_t old = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tight);
    SaveKeptGame(warn);
    SaveKeptGame(warn);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, old);
    const std::string warned = Warnings();
    EXPECT_EQ(warned.find("tolvane: warning: the game in progress cannot be saved, the one saved before stays: "), 0u)
        << warned;
    EXPECT_EQ(warned.find('\n'), warned.size() - 1) << "one warning for both: " << warned;
    EXPECT_EQ(Slurp(Game()), before);
    EXPECT_EQ(std::system(("test -z \"$(ls '" + folder + "' | grep -v -e '^game$' -e '[.]lock$')\"").c_str()), 0)
        << "no temporary file left";
    SaveKeptGame(warn);
    EXPECT_NE(Slurp(Game()).find("\nscore 99\n"), std::string::npos);
}

// Game 1's first move, cells 10 and 11, played until it has been kept.
void PlayFirstMove(std::FILE* warn)
{
    for (const int32_t cell : {10, 11}) {
        OnPointerMove(*g_board, 32 + (cell % 9) * 64 + 32, 48 + (cell / 9) * 64 + 32);
        OnButtonRelease(*g_board);
        UpdateGame(*g_board, TickSeconds);
        KeepAfterTick(warn);
    }
    for (int i = 0; i < 5000 && !AtRest(*g_board); ++i) {
        UpdateGame(*g_board, TickSeconds);
        KeepAfterTick(warn);
    }
}

std::string ScoresText(const std::vector<ScoreEntry>& scores)
{
    return FormatScores(scores);
}

struct MergeCase {
    const char* name;
    std::vector<ScoreEntry> onDisk;    // what another game saved after this one started
    std::vector<ScoreEntry> expected;  // with "today" for this game's date
};

class KeptScoresMerged : public KeptFixture, public ::testing::WithParamInterface<MergeCase> {};

// Another game on the same folder saved its scores after this one had read
// them; this game's move that comes to rest (game 1, 154) joins them.
TEST_P(KeptScoresMerged, WithWhatAnotherGameSavedMeanwhile)
{
    LoadKept(folder, warn);
    Put(folder + "/scores", ScoresText(GetParam().onDisk));
    PlayFirstMove(warn);
    ASSERT_EQ(g_board->score, 154);
    std::vector<ScoreEntry> expected = GetParam().expected;
    for (ScoreEntry& entry : expected) {
        if (entry.date == "today") entry.date = Today();
    }
    EXPECT_EQ(Slurp(folder + "/scores"), ScoresText(expected));
    EXPECT_EQ(Warnings(), "");
}

std::vector<ScoreEntry> TenBetter()
{
    std::vector<ScoreEntry> ten;
    for (int32_t i = 0; i < 10; ++i) ten.push_back(ScoreEntry{300 - i, 20 + i, "2026-11-02"});
    return ten;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptScoresMerged,
    ::testing::Values(
        MergeCase{"AnotherGamesScoreStays", {{264, 7, "2026-12-30"}}, {{264, 7, "2026-12-30"}, {154, 1, "today"}}},
        MergeCase{"AHigherScoreOfTheSameGameWins", {{200, 1, "2026-12-30"}}, {{200, 1, "2026-12-30"}}},
        MergeCase{"ALowerScoreOfTheSameGameGives", {{20, 1, "2026-12-30"}, {11, 4, "2026-12-29"}},
                  {{154, 1, "today"}, {11, 4, "2026-12-29"}}},
        MergeCase{"OfTwoEqualScoresTheEarlierStays", {{154, 1, "2026-01-01"}}, {{154, 1, "2026-01-01"}}},
        MergeCase{"TenBetterLeaveNoRoom", TenBetter(), TenBetter()}),
    [](const ::testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

// The highest game played only grows: another game on the folder went on
// to game 7 meanwhile, and this game's save keeps it.
TEST_F(KeptGame, TheHighestGameAnotherGameSavedStays)
{
    LoadKept(folder, warn);
    SavedGame other{Board(), 7u, 7, 7};
    SeedRandom(7);
    FillBoard(other.board);
    Put(Game(), FormatSavedGame(other));
    PlayFirstMove(warn);
    const std::string kept = Slurp(Game());
    EXPECT_NE(kept.find("\ngame 1\nhighest 7\n"), std::string::npos) << kept;
    EXPECT_EQ(NextGameNumber(), 8);
}

TEST_F(KeptGame, AGameStartedWhileAnotherRunsSaysSoOnce)
{
    FileLock other;
    bool busy = false;
    int error = 0;
    ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
    ASSERT_TRUE(LockFile(folder + "/running.lock", false, other, busy, error));
    LoadKept(folder, warn);
    PlayFirstMove(warn);
    SaveKeptGame(warn);
    EXPECT_EQ(Warnings(), "tolvane: warning: another game is running on " + folder +
                              "; the best scores of both are kept, and the game of the one that saves last\n");
    EXPECT_TRUE(Exists(Game()));
    UnlockFile(other);
    // Alone on the folder now: nothing to say.
    LoadKept(folder, warn);
    EXPECT_EQ(Warnings().find('\n'), Warnings().size() - 1);
}

// The game and the scores reached through symbolic links, into a folder of
// their own: the links stay, and what they name is written.
TEST_F(KeptGame, FilesThatAreLinksStayLinksToTheNewFiles)
{
    const std::string elsewhere = folder + "/elsewhere";
    ASSERT_EQ(std::system(("mkdir -p '" + elsewhere + "'").c_str()), 0);
    ASSERT_EQ(symlink("elsewhere/my-game", Game().c_str()), 0);
    ASSERT_EQ(symlink((elsewhere + "/my-scores").c_str(), (folder + "/scores").c_str()), 0);
    LoadKept(folder, warn);
    PlayFirstMove(warn);
    struct stat info {};
    ASSERT_EQ(lstat(Game().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat((folder + "/scores").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(Slurp(elsewhere + "/my-game"), FormatSavedGame(CurrentGame()));
    EXPECT_EQ(Slurp(elsewhere + "/my-scores").find("tolvane scores 1\n"), 0u);
    EXPECT_EQ(Warnings(), "");
}

// A link to a pipe, made while the game runs, is never replaced: one
// warning and nothing written, there or beside it.
TEST_F(KeptGame, ALinkToAPipeIsNotReplaced)
{
    LoadKept(folder, warn);
    const std::string pipe = folder + "/pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_EQ(symlink(pipe.c_str(), Game().c_str()), 0);
    g_board->score = 99;
    SaveKeptGame(warn);
    g_board->score = 98;
    SaveKeptGame(warn);
    EXPECT_EQ(Warnings(), "tolvane: warning: the game in progress cannot be saved: " + Game() +
                              " is not a regular file\n");
    struct stat info {};
    ASSERT_EQ(lstat(Game().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(std::system(("test -z \"$(ls '" + folder + "' | grep -v -e '^game$' -e '^pipe$' -e '[.]lock$')\"").c_str()), 0);
}

// What saves killed in the middle of a write left beside the files goes at
// the next save once it is over a minute old; a newer one may be another
// game's save under way and stays.
TEST_F(KeptGame, NewFilesLeftByKilledSavesGoOnceStale)
{
    for (const char* name : {"game.new-Ab12Cd", "scores.new-Xy98Zw", "game.new-Fresh1", "game.notours"}) {
        Put(folder + "/" + name, "left over");
    }
    for (const char* name : {"game.new-Ab12Cd", "scores.new-Xy98Zw", "game.notours"}) {
        ASSERT_EQ(std::system(("touch -d '3 minutes ago' '" + folder + "/" + name + "'").c_str()), 0);
    }
    LoadKept(folder, warn);
    PlayFirstMove(warn);
    EXPECT_TRUE(Exists(Game()));
    EXPECT_FALSE(Exists(folder + "/game.new-Ab12Cd"));
    EXPECT_FALSE(Exists(folder + "/scores.new-Xy98Zw"));
    EXPECT_TRUE(Exists(folder + "/game.new-Fresh1"));
    EXPECT_TRUE(Exists(folder + "/game.notours"));
}

// No file can be opened (the limit on open files, which holds for root
// as a read-only folder does not): the warning names the folder, not a
// new file that was never made, and says that the one saved before stays
// only once one was saved.
TEST_F(KeptGame, ASaveThatCannotMakeItsFileNamesTheFolderAndWhatStays)
{
    LoadKept(folder, warn);
    const auto saveWithoutFiles = [this] {
        const int lowest = dup(0);
        ASSERT_GE(lowest, 0);
        close(lowest);
        // The sanitizers' runtime opens descriptors of its own the first time
        // it checks a stream's type; let it do so before none are left.
        std::ostringstream warm;
        warm << 1;
        static_cast<void>(warm.str());
        rlimit saved{};
        getrlimit(RLIMIT_NOFILE, &saved);
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(lowest);
        setrlimit(RLIMIT_NOFILE, &tight);
        SaveKeptGame(warn);
        setrlimit(RLIMIT_NOFILE, &saved);
    };
    saveWithoutFiles();
    EXPECT_EQ(Warnings(), "tolvane: warning: the game in progress cannot be saved: cannot write in " + folder +
                              ": Too many open files\n");
    EXPECT_FALSE(Exists(Game()));
    SaveKeptGame(warn);
    ASSERT_TRUE(Exists(Game()));
    g_board->score = 99;
    const size_t before = Warnings().size();
    saveWithoutFiles();
    EXPECT_EQ(Warnings().substr(before), "tolvane: warning: the game in progress cannot be saved, the one saved "
                                         "before stays: cannot write in " + folder + ": Too many open files\n");
}

TEST(KeptFolder, FromTheEnvironment)
{
    EXPECT_EQ(KeptFolder({nullptr, "/x/data", "/home/a", nullptr}), "/x/data/tolvane");
    EXPECT_EQ(KeptFolder({nullptr, "relative", "/home/a", nullptr}), "/home/a/.local/share/tolvane");
    EXPECT_EQ(KeptFolder({nullptr, nullptr, "/home/a", nullptr}), "/home/a/.local/share/tolvane");
    EXPECT_EQ(KeptFolder({nullptr, "", nullptr, nullptr}), "");
}

}  // namespace
