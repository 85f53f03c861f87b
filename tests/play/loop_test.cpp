// The fixed-step clock on a fake millisecond clock: when idle passes tick,
// what the frame pass sees of the interval, and the wait until the next tick.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/play/loop.h"
#include "app/play/options.h"
#include "app/play/tick.h"
#include "board/game.h"
#include "board/input.h"
#include "board/random.h"
#include "render/frame.h"
#include "tests/doubles/graphics_record.h"
#include "tests/support/test_support.h"

namespace {

struct FreshClock : FreshBoard {
    FreshClock()
    {
        g_now = 0.0;
        g_lastTime = 0.0;
        g_frameDelta = 0.0f;
        g_tickAccumulator = 0.0f;
    }
};

// The HUD line of the last tick's frame.
std::string LastHud()
{
    for (const GfxCall& call : RecordedCalls()) {
        if (call.kind == GfxCallKind::DrawText) return call.text;
    }
    return "";
}

std::string FrameRateOf(const std::string& hud)
{
    const size_t at = hud.find("Frame Rate ");
    return at == std::string::npos ? "" : hud.substr(at + 11);
}

bool SameBoard(const Board& a, const Board& b)
{
    return a.cursorX == b.cursorX && a.cursorY == b.cursorY && a.inputLocked == b.inputLocked &&
           std::memcmp(a.tiles, b.tiles, sizeof a.tiles) == 0 &&
           std::memcmp(a.links, b.links, sizeof a.links) == 0 &&
           std::memcmp(a.marks, b.marks, sizeof a.marks) == 0 && a.selectedCell == b.selectedCell &&
           a.previousCell == b.previousCell && a.activeCell == b.activeCell && a.score == b.score &&
           a.phase == b.phase && a.originX == b.originX && a.originY == b.originY &&
           a.phaseFrames == b.phaseFrames && a.swapCols == b.swapCols && a.swapRows == b.swapRows &&
           a.swapOffsetX == b.swapOffsetX && a.swapOffsetY == b.swapOffsetY;
}

bool SameCalls(const std::vector<GfxCall>& a, const std::vector<GfxCall>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const GfxCall& x = a[i];
        const GfxCall& y = b[i];
        if (x.kind != y.kind || x.argb != y.argb || x.handle != y.handle || x.text != y.text ||
            std::memcmp(&x.rect, &y.rect, sizeof x.rect) != 0 ||
            std::memcmp(&x.transform, &y.transform, sizeof x.transform) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

TEST(FrameAtRest, SkippedTicksLeaveWhatTicksOnTimeWouldHaveShown)
{
    struct Case {
        const char* name;
        void (*setUp)(Board&);
        uint32_t lastInterval;  // ms between the last two ticks before the comparison
        bool atRest;
    } cases[] = {
        {"an idle board, the pointer off it", [](Board&) {}, 17, true},
        {"the pointer over a cell", [](Board& b) { b.cursorX = 300, b.cursorY = 200; }, 17, true},
        {"a picked cell", [](Board& b) { b.selectedCell = 13, b.cursorX = 300, b.cursorY = 200; }, 17,
         true},
        {"a refused swap", [](Board& b) { b.TrySwap(10, 30); }, 17, true},
        {"the game lost", [](Board& b) { b.score = -2; }, 17, true},
        {"a swap sliding", [](Board& b) { b.TrySwap(10, 11), b.inputLocked = true; }, 17, false},
        {"tiles vanishing", [](Board& b) {
             b.marks[1][1] = MarkVanish;
             b.phase = PhaseVanish;
             b.phaseFrames = 2;
         }, 17, false},
        {"the last tick late", [](Board&) {}, 18, false},
        {"the last tick after the About box", [](Board&) {}, 500, false},
    };
    for (const Case& c : cases) {
        FreshClock fresh;
        Board& board = fresh.board;
        c.setUp(board);
        // Twice, as the cases that are not at rest need their set-up to
        // hold for the last tick: the first tick would unlock or end them.
        ASSERT_TRUE(IdlePass(1000));
        c.setUp(board);
        ASSERT_TRUE(IdlePass(1000 + c.lastInterval)) << c.name;
        EXPECT_EQ(FrameAtRest(), c.atRest) << c.name;
        // What the loop would leave on screen asleep, against 60 ticks on time.
        const Board kept = board;
        const std::vector<GfxCall> shown = RecordedCalls();
        bool same = true;
        uint32_t now = 1000 + c.lastInterval;
        for (int tick = 0; tick < 60 && same; ++tick) {
            now += TickMs;
            ASSERT_TRUE(IdlePass(now));
            same = SameBoard(board, kept) && SameCalls(RecordedCalls(), shown);
        }
        EXPECT_EQ(same, c.atRest) << c.name;
    }
}

TEST(RestartClock, AfterASleepTheNextPassTicksAtOnceAsOnTime)
{
    struct Case {
        uint32_t wakeMs;  // the last tick was at 1017
        uint32_t nextTickMs;
    } cases[] = {
        {1020, 1034},   // woken within a tick: the schedule goes on
        {1034, 1034},   // woken just when the tick falls due
        {1035, 1035},   // a millisecond later: at once
        {90000, 90000},  // after a long sleep: at once, not as one long tick
    };
    for (const Case& c : cases) {
        FreshClock fresh;
        ASSERT_TRUE(IdlePass(1000));
        ASSERT_TRUE(IdlePass(1017));
        RestartClock(c.wakeMs);
        EXPECT_EQ(c.wakeMs + static_cast<uint32_t>(MsUntilTick(c.wakeMs)), c.nextTickMs) << c.wakeMs;
        ASSERT_TRUE(IdlePass(c.nextTickMs)) << c.wakeMs;
        EXPECT_EQ(FrameRateOf(LastHud()), "58.8") << c.wakeMs;
    }
}

TEST(IdlePass, FirstPassTicksAtOnceWithTheWholeClockReading)
{
    FreshClock fresh;
    ASSERT_TRUE(IdlePass(5000));
    EXPECT_FLOAT_EQ(g_frameDelta, 5.0f);
    EXPECT_EQ(FrameRateOf(LastHud()), "0.2");
    EXPECT_EQ(g_tickAccumulator, 0.0f);
    EXPECT_EQ(g_lastTime, 5000.0);
}

TEST(IdlePass, OneMillisecondPassesTickOnEverySeventeenth)
{
    FreshClock fresh;
    uint32_t now = 1000;
    ASSERT_TRUE(IdlePass(now));
    for (int cycle = 0; cycle < 20; ++cycle) {
        for (int pass = 1; pass <= 16; ++pass) {
            ASSERT_FALSE(IdlePass(++now)) << "cycle " << cycle << " pass " << pass;
        }
        ASSERT_NEAR(g_tickAccumulator, 0.016f, 1e-6f);
        ASSERT_TRUE(IdlePass(++now)) << "cycle " << cycle;
        EXPECT_EQ(FrameRateOf(LastHud()), "58.8");
        EXPECT_EQ(g_tickAccumulator, 0.0f);
    }
}

TEST(IdlePass, ThresholdIsReachedWhenEqual)
{
    FreshClock fresh;
    ASSERT_TRUE(IdlePass(1000));
    g_tickAccumulator = TickSeconds;
    EXPECT_TRUE(IdlePass(1000));
}

TEST(IdlePass, LongGapGivesOneTickAndDropsTheExcess)
{
    FreshClock fresh;
    ASSERT_TRUE(IdlePass(1000));
    ASSERT_TRUE(IdlePass(1500));
    EXPECT_FLOAT_EQ(g_frameDelta, 0.5f);
    const std::string rate = FrameRateOf(LastHud());
    EXPECT_EQ(rate, "2.0");
    EXPECT_EQ(g_tickAccumulator, 0.0f);
    // Nothing of the half second is carried over: the next tick is 17 ms on.
    for (uint32_t now = 1501; now < 1517; ++now) EXPECT_FALSE(IdlePass(now)) << now;
    EXPECT_TRUE(IdlePass(1517));
}

TEST(IdlePass, ClockWrapIsOneOrdinaryInterval)
{
    FreshClock fresh;
    const uint32_t beforeWrap = 0xFFFFFFF0u;
    ASSERT_TRUE(IdlePass(beforeWrap));
    uint32_t now = beforeWrap;
    int ticks = 0;
    // 200 one-millisecond passes across the wrap: a tick every 17th, no burst
    // and no stall where the clock starts again from 0.
    for (int pass = 1; pass <= 200; ++pass) {
        ++now;
        const bool ticked = IdlePass(now);
        EXPECT_EQ(ticked, pass % 17 == 0) << "pass " << pass << " at " << now;
        if (ticked) ++ticks;
        EXPECT_FLOAT_EQ(g_frameDelta, 0.001f) << "pass " << pass;
    }
    EXPECT_EQ(ticks, 200 / 17);
}

TEST(MsUntilTick, MatchesWhenIdlePassWouldTick)
{
    FreshClock fresh;
    ASSERT_TRUE(IdlePass(1000));
    EXPECT_EQ(MsUntilTick(1000), 17);
    EXPECT_EQ(MsUntilTick(1010), 7);
    EXPECT_EQ(MsUntilTick(1017), 0);
    // After passes at uneven times, the answer is the first millisecond at
    // which a pass ticks and not one earlier.
    const uint32_t passes[] = {1003, 1004, 1009, 1011};
    for (uint32_t at : passes) ASSERT_FALSE(IdlePass(at));
    const int32_t wait = MsUntilTick(1011);
    ASSERT_GT(wait, 0);
    const double lastTime = g_lastTime;
    const float accumulator = g_tickAccumulator;
    EXPECT_FALSE(IdlePass(1011 + static_cast<uint32_t>(wait) - 1));
    g_lastTime = lastTime;
    g_tickAccumulator = accumulator;
    EXPECT_TRUE(IdlePass(1011 + static_cast<uint32_t>(wait)));
}

namespace {

// One move played frame by frame at a speed, from the dealt board of game 1:
// a pick of cell 10, then cell 11, and frames until the board rests.
struct PlayedMove {
    Board board;
    uint32_t randomState;
    std::string hud;
    int32_t ticks;
    int32_t frames;                 // from the second pick to rest
    int64_t presents;               // during those frames
    std::vector<GfxCall> lastShown;  // the frame last put on screen
};

PlayedMove PlayMoveAt(int32_t speed)
{
    FreshClock clock;
    const Options kept = g_options;
    g_options.speed = speed;
    OnPointerMove(*g_board, CellCentreX(*g_board, 10), CellCentreY(*g_board, 10));
    OnButtonRelease(*g_board);
    int32_t ticks = RunFrameTicks(TickSeconds);
    OnPointerMove(*g_board, CellCentreX(*g_board, 11), CellCentreY(*g_board, 11));
    OnButtonRelease(*g_board);
    const int64_t presentsBefore = RecordedPresents();
    int32_t frames = 0;
    do {
        ticks += RunFrameTicks(TickSeconds);
        ++frames;
    } while (!AtRest(*g_board));
    PlayedMove move{*g_board, g_randomState, g_hudText, ticks, frames, RecordedPresents() - presentsBefore,
                    PresentedCalls()};
    g_options = kept;
    return move;
}

}  // namespace

TEST(Speeds, AMoveEndsTheSameAtEverySpeedAndInstantShowsOnlyItsEnd)
{
    const PlayedMove normal = PlayMoveAt(SpeedNormal);
    ASSERT_GT(normal.ticks, 900);  // the first move of game 1 cascades for a long time
    EXPECT_EQ(normal.frames, normal.ticks - 1);
    EXPECT_EQ(normal.presents, normal.ticks - 1);
    struct Case {
        const char* what;
        int32_t speed;
        int32_t frames;
        int64_t presents;
    } cases[] = {
        {"fast: four ticks a frame, each presented as fast-forward presents them", SpeedFast,
         (normal.ticks - 1 + FastForwardTicks - 1) / FastForwardTicks, normal.ticks - 1},
        {"instant: the whole move in one frame, one present", SpeedInstant, 1, 1},
    };
    for (const Case& c : cases) {
        const PlayedMove move = PlayMoveAt(c.speed);
        EXPECT_TRUE(SameBoard(move.board, normal.board)) << c.what;
        EXPECT_EQ(move.randomState, normal.randomState) << c.what;
        EXPECT_EQ(move.hud, normal.hud) << c.what;
        EXPECT_EQ(move.ticks, normal.ticks) << c.what;
        EXPECT_EQ(move.frames, c.frames) << c.what;
        EXPECT_EQ(move.presents, c.presents) << c.what;
        // What is on screen at the end is the resting board, drawn as the
        // last tick at Normal speed drew it.
        EXPECT_TRUE(SameCalls(move.lastShown, normal.lastShown)) << c.what;
    }
}

TEST(Speeds, WithoutTheFrameRateTheHudShowsTheScoreAlone)
{
    FreshClock clock;
    const Options kept = g_options;
    g_options.frameRate = false;
    RunFrameTicks(TickSeconds);
    EXPECT_EQ(LastHud(), "SCORE [10]");
    EXPECT_TRUE(FrameAtRest());
    g_board->score = 0;
    RunFrameTicks(TickSeconds);
    EXPECT_EQ(LastHud(), "SCORE [GAMEOVER!]");
    g_options.frameRate = true;
    g_board->score = 10;
    RunFrameTicks(TickSeconds);
    EXPECT_EQ(LastHud(), "SCORE [10]              Frame Rate 60.0");
    g_options = kept;
}

// A cascade that never ends (game 11, cells 7 and 6) at Instant: each frame
// runs InstantTickLimit ticks and presents once, so the game goes on
// answering between frames.
TEST(Speeds, AnEndlessCascadeAtInstantPresentsEveryLimitOfTicks)
{
    FreshClock clock;
    const Options kept = g_options;
    StartGame(11);
    for (const int32_t cell : {7, 6}) {
        OnPointerMove(*g_board, CellCentreX(*g_board, cell), CellCentreY(*g_board, cell));
        OnButtonRelease(*g_board);
        RunFrameTicks(TickSeconds);
    }
    g_options.speed = SpeedInstant;
    for (int32_t frame = 0; frame < 2; ++frame) {
        const int64_t presents = RecordedPresents();
        EXPECT_EQ(RunFrameTicks(TickSeconds), InstantTickLimit);
        EXPECT_EQ(RecordedPresents(), presents + 1);
        EXPECT_FALSE(AtRest(*g_board));
    }
    g_options = kept;
    g_gameNumber = 1;
    g_highestGame = 1;
}
