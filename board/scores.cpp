// The best scores list and its text: a header line, then one
// "score game date" line an entry, best first.
#include "board/scores.h"

#include <cstdlib>
#include <sstream>

#include "board/game.h"
#include "board/text_number.h"

// The list is kept sorted at all times: RecordScore inserts each score at its place, and
// ParseScores refuses a text in any other order instead of sorting it. FormatScores relies on this
// and writes the entries as they stand. A game appears once at most, which both RecordScore and
// ParseScores uphold.
std::vector<ScoreEntry> g_scores;

namespace {

const char* const Header = "tolvane scores";

bool Digits(const std::string& text, size_t at, size_t count, int32_t low, int32_t high, int32_t& value)
{
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return value >= low && value <= high;
}

// The days of a month in the Gregorian calendar.
int32_t DaysInMonth(int32_t year, int32_t month)
{
    if (month == 2) return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

// YYYY-MM-DD, a day of the calendar from 0001-01-01 to 9999-12-31: no
// 31 April, and 29 February only in a leap year.
bool Date(const std::string& word)
{
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    return word.size() == 10 && word[4] == '-' && word[7] == '-' && Digits(word, 0, 4, 1, 9999, year) &&
           Digits(word, 5, 2, 1, 12, month) && Digits(word, 8, 2, 1, DaysInMonth(year, month), day);
}

}  // namespace

bool RecordScore(std::vector<ScoreEntry>& scores, int32_t game, int32_t score, const std::string& date)
{
    for (size_t i = 0; i < scores.size(); ++i) {
        if (scores[i].game != game) continue;
        // Returns before anything is erased, so a score that is no better leaves the list as it
        // was.
        if (score <= scores[i].score) return false;
        scores.erase(scores.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // After every entry with a score as high: the one reached first stays ahead.
    size_t at = 0;
    while (at < scores.size() && scores[at].score >= score) ++at;
    // Reached only by a game not yet listed when the list is full: erasing an old entry leaves at
    // most nine, so a raised score always finds a place.
    if (at >= MaxScores) return false;
    scores.insert(scores.begin() + static_cast<std::ptrdiff_t>(at), ScoreEntry{score, game, date});
    // Inserting into a full list makes eleven entries, and the lowest drops off.
    if (scores.size() > MaxScores) scores.resize(MaxScores);
    return true;
}

std::string FormatScores(const std::vector<ScoreEntry>& scores)
{
    std::ostringstream out;
    // ParseScores skips the second line because it starts with '#'.
    out << Header << ' ' << ScoresVersion << '\n' << "# score game date, best first\n";
    for (const ScoreEntry& entry : scores) {
        out << entry.score << ' ' << entry.game << ' ' << entry.date << '\n';
    }
    return out.str();
}

bool ParseScores(const std::string& text, std::vector<ScoreEntry>& scores, std::string& reason)
{
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    std::vector<ScoreEntry> read;
    bool headerSeen = false;
    while (std::getline(in, line)) {
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!headerSeen) {
            std::istringstream words(line);
            std::string a, b, version, extra;
            int64_t value = 0;
            // Reading a fourth word must fail, or the line holds more than the header and version.
            if (!(words >> a >> b >> version) || (words >> extra) || a + ' ' + b != Header) {
                reason = where + "not a scores file";
                return false;
            }
            if (!ParseDecimal(version, 0, INT32_MAX, value) || value != ScoresVersion) {
                reason = where + "a scores file of another version";
                return false;
            }
            headerSeen = true;
            continue;
        }
        // Tested only after the header, so a comment cannot be the first line.
        if (!line.empty() && line[0] == '#') continue;
        std::istringstream words(line);
        std::string score, game, date, extra;
        // A blank line has no first word and is skipped.
        if (!(words >> score)) continue;
        int64_t scoreValue = 0, gameValue = 0;
        if (!(words >> game >> date) || (words >> extra)) {
            reason = where + "not a score, a game and a date";
            return false;
        }
        if (!ParseDecimal(score, INT32_MIN, INT32_MAX, scoreValue) || !ParseDecimal(game, FirstGame, LastGame, gameValue) ||
            !Date(date)) {
            reason = where + "a score, game or date out of range";
            return false;
        }
        if (read.size() == MaxScores) {
            reason = where + "more than ten scores";
            return false;
        }
        for (const ScoreEntry& entry : read) {
            if (entry.game == gameValue) {
                reason = where + "game " + game + " listed twice";
                return false;
            }
        }
        // Equal scores pass, since their order tells which was reached first.
        if (!read.empty() && read.back().score < scoreValue) {
            reason = where + "a score above the one before it";
            return false;
        }
        read.push_back(ScoreEntry{static_cast<int32_t>(scoreValue), static_cast<int32_t>(gameValue), date});
    }
    // A first line either sets headerSeen or ends the function, so this means a text without
    // lines.
    if (!headerSeen) {
        reason = "empty";
        return false;
    }
    // Replaces the caller's list only once every line has passed.
    scores = read;
    return true;
}
