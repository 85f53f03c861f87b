// The best scores: for each game the highest score it reached at the end
// of a move, the ten best of them with the game's number and the date, and
// their file's text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t ScoresVersion = 1;
constexpr size_t MaxScores = 10;

struct ScoreEntry {
    int32_t score;
    int32_t game;
    std::string date;  // YYYY-MM-DD, when the score was reached
};

// Best first; among equal scores the one reached first stays ahead.
extern std::vector<ScoreEntry> g_scores;

// Notes that game reached score on date. A game already listed keeps one
// entry, raised only by a higher score; a game not listed enters when the
// list has room or it beats the tenth. True when the list changed.
bool RecordScore(std::vector<ScoreEntry>& scores, int32_t game, int32_t score, const std::string& date);

std::string FormatScores(const std::vector<ScoreEntry>& scores);
// False with reason (one line) when the text is not a scores file of this
// version, or its entries are out of range, repeated or out of order;
// scores is left alone then.
bool ParseScores(const std::string& text, std::vector<ScoreEntry>& scores, std::string& reason);
