// Keeping the game in progress and the best scores between runs.
#include "app/kept_game.h"

#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "app/say.h"
#include "app/tick.h"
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
    KeptFile game{"", false, false, ""};
    KeptFile scores{"", false, false, ""};
    bool moveUnderWay = false;
};

Kept g_kept;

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
    const FileReplacement how{nullptr, false, true, false, false};
    ReplaceFailure failure;
    if (ReplaceFile(path.c_str(), how, WriteText, &text, failure)) return true;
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

}  // namespace

std::string KeptFolder(const UserEnvironment& environment)
{
    return DataHomeFolder(environment);
}

void LoadKept(const std::string& folder, std::FILE* warn)
{
    g_kept = Kept{};
    if (folder.empty()) {
        Say(warn, "tolvane: warning: %s; the game and the scores are not kept\n", DataHomeFolderUnset());
        return;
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
    Save(g_kept.game, FormatSavedGame(CurrentGame()), "the game in progress", warn);
}

void KeepAfterTick(std::FILE* warn)
{
    if (g_board->phaseFrames > 0) {
        g_kept.moveUnderWay = true;
        return;
    }
    if (!g_kept.moveUnderWay || !AtRest(*g_board)) return;
    g_kept.moveUnderWay = false;
    if (RecordScore(g_scores, g_gameNumber, g_board->score, Today())) {
        Save(g_kept.scores, FormatScores(g_scores), "the best scores", warn);
    }
    SaveKeptGame(warn);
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
