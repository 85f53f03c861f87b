// The best scores: one entry a game, best first, ties to the one reached
// first, ten at most; and their text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/scores.h"

namespace {

std::string Listed(const std::vector<ScoreEntry>& scores)
{
    std::string text;
    for (const ScoreEntry& e : scores) text += std::to_string(e.score) + "/" + std::to_string(e.game) + " ";
    return text;
}

struct Reached {
    int32_t game;
    int32_t score;
    bool changes;
};

struct RankingCase {
    const char* name;
    std::vector<Reached> reached;
    const char* listed;
};

class ScoreRanking : public ::testing::TestWithParam<RankingCase> {};

TEST_P(ScoreRanking, ListsTheBestOfEachGameBestFirst)
{
    std::vector<ScoreEntry> scores;
    for (const Reached& r : GetParam().reached) {
        EXPECT_EQ(RecordScore(scores, r.game, r.score, "2026-12-18"), r.changes)
            << "game " << r.game << " score " << r.score;
    }
    EXPECT_EQ(Listed(scores), GetParam().listed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreRanking,
    ::testing::Values(
        RankingCase{"BestFirst", {{1, 40, true}, {2, 90, true}, {3, 60, true}}, "90/2 60/3 40/1 "},
        RankingCase{"AGameKeepsItsHighest",
                    {{1, 40, true}, {1, 30, false}, {1, 40, false}, {1, 70, true}, {2, 50, true}},
                    "70/1 50/2 "},
        RankingCase{"RaisedGameMovesUp", {{1, 40, true}, {2, 50, true}, {1, 60, true}}, "60/1 50/2 "},
        RankingCase{"TiesKeepTheFirstAhead", {{5, 40, true}, {3, 40, true}, {9, 40, true}}, "40/5 40/3 40/9 "},
        RankingCase{"NegativeScores", {{1, -20, true}, {2, -5, true}}, "-5/2 -20/1 "},
        RankingCase{"TheEleventhDropsOff",
                    {{1, 10, true}, {2, 20, true}, {3, 30, true}, {4, 40, true}, {5, 50, true}, {6, 60, true},
                     {7, 70, true}, {8, 80, true}, {9, 90, true}, {10, 100, true}, {11, 55, true}},
                    "100/10 90/9 80/8 70/7 60/6 55/11 50/5 40/4 30/3 20/2 "},
        RankingCase{"TheEleventhBelowTheTenthStaysOut",
                    {{1, 10, true}, {2, 20, true}, {3, 30, true}, {4, 40, true}, {5, 50, true}, {6, 60, true},
                     {7, 70, true}, {8, 80, true}, {9, 90, true}, {10, 100, true}, {11, 5, false}},
                    "100/10 90/9 80/8 70/7 60/6 50/5 40/4 30/3 20/2 10/1 "},
        RankingCase{"ATieWithTheTenthStaysOut",
                    {{1, 10, true}, {2, 20, true}, {3, 30, true}, {4, 40, true}, {5, 50, true}, {6, 60, true},
                     {7, 70, true}, {8, 80, true}, {9, 90, true}, {10, 100, true}, {11, 10, false}},
                    "100/10 90/9 80/8 70/7 60/6 50/5 40/4 30/3 20/2 10/1 "}),
    [](const ::testing::TestParamInfo<RankingCase>& param) { return std::string(param.param.name); });

TEST(ScoresText, RoundTripsAndRecordsTheDate)
{
    std::vector<ScoreEntry> scores;
    RecordScore(scores, 7, 154, "2026-12-18");
    RecordScore(scores, 2147483647, -8, "2027-01-02");
    const std::string text = FormatScores(scores);
    EXPECT_EQ(text, "tolvane scores 1\n# score game date, best first\n154 7 2026-12-18\n-8 2147483647 2027-01-02\n");
    std::vector<ScoreEntry> read;
    std::string reason;
    ASSERT_TRUE(ParseScores(text, read, reason)) << reason;
    EXPECT_EQ(FormatScores(read), text);
    ASSERT_TRUE(ParseScores("tolvane scores 1\n", read, reason)) << reason;
    EXPECT_TRUE(read.empty());
    // The calendar's edges: the last days of short months and of February
    // in leap years, and the first and last days there are.
    for (const char* date : {"2028-02-29", "2000-02-29", "2026-02-28", "2026-04-30", "2026-12-31", "0001-01-01",
                             "9999-12-31"}) {
        const std::string line = std::string("tolvane scores 1\n10 1 ") + date + "\n";
        EXPECT_TRUE(ParseScores(line, read, reason)) << date << ": " << reason;
    }
}

TEST(ScoresText, DamagedFilesAreRefusedWhole)
{
    const char* const damaged[] = {
        "",
        "tolvane scores 2\n10 1 2026-12-18\n",
        "tolvane saved game 1\n",
        "tolvane scores 1\n10 1\n",
        "tolvane scores 1\n10 0 2026-12-18\n",
        "tolvane scores 1\n10 1 2026-13-18\n",
        "tolvane scores 1\n10 1 0000-02-31\n",
        "tolvane scores 1\n10 1 2026-02-31\n",
        "tolvane scores 1\n10 1 2026-04-31\n",
        "tolvane scores 1\n10 1 2026-02-29\n",
        "tolvane scores 1\n10 1 1900-02-29\n",
        "tolvane scores 1\n10 1 0000-01-01\n",
        "tolvane scores 1\n10 1 2026-12-32\n",
        "tolvane scores 1\n10 1 18.12.2026\n",
        "tolvane scores 1\nten 1 2026-12-18\n",
        "tolvane scores 1\n10 1 2026-12-18\n20 2 2026-12-18\n",
        "tolvane scores 1\n20 1 2026-12-18\n10 1 2026-12-18\n",
        "tolvane scores 1\n11 1 2026-01-01\n10 2 2026-01-01\n9 3 2026-01-01\n8 4 2026-01-01\n"
        "7 5 2026-01-01\n6 6 2026-01-01\n5 7 2026-01-01\n4 8 2026-01-01\n3 9 2026-01-01\n"
        "2 10 2026-01-01\n1 11 2026-01-01\n",
        "\x89PNG\r\n\x1a\n",
    };
    for (const char* text : damaged) {
        std::vector<ScoreEntry> read{{5, 5, "2026-01-01"}};
        std::string reason;
        EXPECT_FALSE(ParseScores(text, read, reason)) << text;
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(read.size(), 1u) << "left alone";
    }
}

}  // namespace
