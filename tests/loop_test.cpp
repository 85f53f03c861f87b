// The fixed-step clock on a fake millisecond clock: when idle passes tick,
// what the frame pass sees of the interval, and the wait until the next tick.
#include <gtest/gtest.h>

#include <string>

#include "app/loop.h"
#include "platform/graphics_record.h"
#include "tests/test_support.h"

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

}  // namespace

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
