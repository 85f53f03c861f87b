// Keeping the game in progress and the best scores between runs.
#include "app/keep/kept_game.h"

#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "app/say/say.h"
#include "app/play/tick.h"
#include "board/board.h"
#include "board/game.h"
#include "board/saved_game.h"
#include "board/scores.h"
#include "platform/files/files.h"

namespace {

// Both files are a few hundred bytes; anything much larger is neither.
constexpr size_t MaxKeptBytes = 65536;

struct KeptFile {
    std::string path;
    bool saving;  // false when a damaged file could not be set aside, or there is no folder
    bool warned;  // a failed save has been reported; cleared by the next save that works
    std::string held;  // what the file holds as far as this run knows, to write nothing twice
};

struct Kept {
    std::string folder;
    KeptFile game{"", false, false, ""};
    KeptFile scores{"", false, false, ""};
    bool moveUnderWay = false;
    // Held for the whole run: another game on the folder finds it taken.
    FileLock running;
};

Kept g_kept;

// The scores file as another game on the folder may have left it, read
// just before this game's are merged into it.
std::vector<ScoreEntry> g_scoresOnDisk;

bool WriteText(std::FILE* file, void* user)
{
    const std::string& text = *static_cast<const std::string*>(user);
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Writes the file whole or not at all, on the disk before it takes the
// old one's place; false with reason when it cannot.
bool WriteKept(const std::string& path, std::string text, std::string& reason)
{
    // The file's own name holds no separator: the last one ends the folder.
    const std::string folder = path.substr(0, path.find_last_of("/\\"));
    std::string failedFolder;
    int error = 0;
    if (!MakePrivateFolders(folder, failedFolder, error)) {
        reason = "cannot create " + failedFolder + ": " + std::strerror(error);
        return false;
    }
    // A file that is a link stays one: the file it names is replaced. A
    // pipe or a device, at the path or where its links lead, is never
    // replaced. The new file's name is one no player gives a file, so that
    // what a save killed halfway left beside it can go.
    const std::string temporary = path.substr(path.find_last_of("/\\") + 1) + ".new-XXXXXX";
    const FileReplacement how{temporary.c_str(), false, true, true, false};
    ReplaceFailure failure;
    if (ReplaceFile(path.c_str(), how, WriteText, &text, failure)) {
        RemoveStaleSiblings(failure.temporary);
        return true;
    }
    if (failure.step == ReplaceStep::NotRegular) {
        reason = path + " is not a regular file";
        return false;
    }
    // A new file is named only once it was made.
    reason = (failure.step == ReplaceStep::Rename  ? "cannot replace " + path
              : failure.step == ReplaceStep::Write ? "cannot write " + failure.temporary
                                                   : "cannot write in " + folder) +
             ": " + std::strerror(failure.error);
    return false;
}

void Save(KeptFile& file, const std::string& text, const char* what, std::FILE* warn)
{
    if (!file.saving || text == file.held) return;
    std::string reason;
    if (WriteKept(file.path, text, reason)) {
        file.warned = false;
        file.held = text;
        return;
    }
    if (!file.warned) {
        // held is empty when no file of this run's knowing stands there.
        Say(warn, "tolvane: warning: %s cannot be saved%s: %s\n", what,
            file.held.empty() ? "" : ", the one saved before stays", reason.c_str());
        file.warned = true;
    }
}

// Why a read file cannot be used, or empty when it can.
std::string Unreadable(const FileRead& read)
{
    switch (read.status) {
    case FileReadStatus::Failed:
        return std::strerror(read.error);
    case FileReadStatus::NotRegular:
        return read.directory ? "a folder, not a file" : "not a regular file";
    case FileReadStatus::TooLarge:
        return "larger than it can be";
    case FileReadStatus::Shrank:
        return "it shrank while it was read";
    default:
        return "";
    }
}

// Reads one kept file and hands its text to parse. False when there is
// none or it is damaged; a damaged one is set aside with one warning line.
bool Load(KeptFile& file, const char* what, const char* instead, bool (*parse)(const std::string&, std::string&),
          std::FILE* warn)
{
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile(file.path.c_str(), MaxKeptBytes, bytes);
    if (read.status == FileReadStatus::Missing) return false;
    std::string reason = Unreadable(read);
    std::string text(bytes.begin(), bytes.end());
    if (reason.empty() && parse(text, reason)) {
        file.held = std::move(text);
        return true;
    }
    std::string aside, why;
    if (SetFileAside(file.path, aside, why)) {
        Say(warn, "tolvane: warning: %s in %s cannot be used (%s); it is kept as %s and %s\n", what,
                     file.path.c_str(), reason.c_str(), aside.c_str(), instead);
    } else {
        // Saving over it would lose it.
        file.saving = false;
        Say(warn, "tolvane: warning: %s in %s cannot be used (%s) nor set aside (%s); %s and is not saved\n",
                     what, file.path.c_str(), reason.c_str(), why.c_str(), instead);
    }
    return false;
}

bool ParseGame(const std::string& text, std::string& reason)
{
    SavedGame saved{Board(), 0, 0, 0};
    if (!ParseSavedGame(text, saved, reason)) return false;
    if (!RoundEndsWhole(saved.board, saved.randomState)) {
        reason = "a move that does not end as a game's moves do";
        return false;
    }
    ResumeGame(saved);
    return true;
}

bool ParseScoreList(const std::string& text, std::string& reason)
{
    return ParseScores(text, g_scores, reason);
}

bool ParseScoresOnDisk(const std::string& text, std::string& reason)
{
    return ParseScores(text, g_scoresOnDisk, reason);
}

// Two games may run on one folder: each save is made under a lock, on what
// the files hold then. Without the lock (a folder that cannot be written
// in) the saves go on as they would and fail as they would.
struct SavingLock {
    FileLock lock;
    SavingLock()
    {
        if (g_kept.folder.empty()) return;
        std::string failed;
        int error = 0;
        bool busy = false;
        if (MakePrivateFolders(g_kept.folder, failed, error)) {
            LockFile(JoinPath(g_kept.folder, "saving.lock"), true, lock, busy, error);
        }
    }
    ~SavingLock() { UnlockFile(lock); }
    SavingLock(const SavingLock&) = delete;
    SavingLock& operator=(const SavingLock&) = delete;
};

// The scores another game saved meanwhile join this game's: for each game
// the higher score (of two equal ones the one saved first), the ten best.
void MergeScoresOnDisk(std::FILE* warn)
{
    g_scoresOnDisk.clear();
    if (!Load(g_kept.scores, "the best scores", "this game's list takes its place", ParseScoresOnDisk, warn)) return;
    std::vector<ScoreEntry> merged = g_scoresOnDisk;
    for (const ScoreEntry& entry : g_scores) RecordScore(merged, entry.game, entry.score, entry.date);
    g_scores = std::move(merged);
}

// The highest game played, as another game on the folder may have raised
// it meanwhile: it only grows.
void RaiseHighestFromDisk()
{
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile(g_kept.game.path.c_str(), MaxKeptBytes, bytes);
    if (read.status != FileReadStatus::Read) return;
    SavedGame onDisk{Board(), 0, 0, 0};
    std::string reason;
    if (!ParseSavedGame(std::string(bytes.begin(), bytes.end()), onDisk, reason)) return;
    if (onDisk.highestGame > g_highestGame) g_highestGame = onDisk.highestGame;
}

void SaveGameNow(std::FILE* warn)
{
    if (!g_kept.game.saving) return;
    RaiseHighestFromDisk();
    Save(g_kept.game, FormatSavedGame(CurrentGame()), "the game in progress", warn);
}

}  // namespace

std::string KeptFolder(const UserEnvironment& environment)
{
    return DataHomeFolder(environment);
}

void LoadKept(const std::string& folder, std::FILE* warn)
{
    UnlockFile(g_kept.running);
    g_kept = Kept{};
    if (folder.empty()) {
        Say(warn, "tolvane: warning: %s; the game and the scores are not kept\n", DataHomeFolderUnset());
        return;
    }
    g_kept.folder = folder;
    std::string failed;
    int error = 0;
    bool busy = false;
    if (MakePrivateFolders(folder, failed, error) &&
        !LockFile(JoinPath(folder, "running.lock"), false, g_kept.running, busy, error) && busy) {
        Say(warn,
            "tolvane: warning: another game is running on %s; the best scores of both are kept, and the game "
            "of the one that saves last\n",
            folder.c_str());
    }
    g_kept.game = KeptFile{JoinPath(folder, "game"), true, false, ""};
    g_kept.scores = KeptFile{JoinPath(folder, "scores"), true, false, ""};
    g_scores.clear();
    Load(g_kept.scores, "the best scores", "the list starts empty", ParseScoreList, warn);
    if (!Load(g_kept.game, "the kept game", "game 1 starts", ParseGame, warn)) {
        g_highestGame = FirstGame;
        StartGame(FirstGame);
    }
}

void SaveKeptGame(std::FILE* warn)
{
    const SavingLock lock;
    SaveGameNow(warn);
}

void KeepAfterTick(std::FILE* warn)
{
    if (g_board->phaseFrames > 0) {
        g_kept.moveUnderWay = true;
        return;
    }
    if (!g_kept.moveUnderWay || !AtRest(*g_board)) return;
    g_kept.moveUnderWay = false;
    const SavingLock lock;
    if (RecordScore(g_scores, g_gameNumber, g_board->score, Today()) && g_kept.scores.saving) {
        MergeScoresOnDisk(warn);
        Save(g_kept.scores, FormatScores(g_scores), "the best scores", warn);
    }
    SaveGameNow(warn);
}

void KeepBeforeFrame()
{
    if (g_board->phaseFrames > 0) g_kept.moveUnderWay = true;
}

void PlayGame(int32_t number, std::FILE* warn)
{
    StartGame(number);
    g_kept.moveUnderWay = false;
    SaveKeptGame(warn);
}

std::string Today()
{
    const std::time_t now = std::time(nullptr);
    char text[16] = "1970-01-01";
    if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%d", local);
    return text;
}
