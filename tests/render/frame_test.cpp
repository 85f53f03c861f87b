// The frame pass: the order of a frame, the swap overlays and the HUD line.
#include <gtest/gtest.h>

#include <cstring>

#include "app/play/loop.h"
#include "tests/doubles/graphics_record.h"
#include "render/draw_cell.h"
#include "render/frame.h"
#include "tests/support/test_support.h"

TEST(FramePass, CallOrderAndTheTransformLeftAtIdentity)
{
    FreshBoard fresh;
    Render(TickSeconds);
    const std::vector<GfxCall>& calls = RecordedCalls();
    // Clear, scene, batch; each of the 54 cells with its transform and the
    // reset to identity; the HUD line, and the three closing calls.
    ASSERT_EQ(calls.size(), 3u + 54u * 3u + 4u);
    EXPECT_EQ(calls[0].kind, GfxCallKind::Clear);
    EXPECT_EQ(calls[0].argb, 0xFF5987B2u);
    EXPECT_EQ(calls[1].kind, GfxCallKind::BeginScene);
    EXPECT_EQ(calls[2].kind, GfxCallKind::BeginSprites);
    const size_t n = calls.size();
    EXPECT_EQ(calls[n - 4].kind, GfxCallKind::DrawText);
    EXPECT_EQ(calls[n - 4].argb, 0xFF00FF00u);
    EXPECT_EQ(calls[n - 4].rect.right, 640);
    EXPECT_EQ(calls[n - 4].rect.bottom, 480);
    EXPECT_EQ(calls[n - 3].kind, GfxCallKind::EndSprites);
    EXPECT_EQ(calls[n - 2].kind, GfxCallKind::EndScene);
    EXPECT_EQ(calls[n - 1].kind, GfxCallKind::Present);
    // Every region draw is bracketed by its transform and a reset to identity,
    // drawn unmodulated.
    for (size_t i = 3; i < n - 4; i += 3) {
        ASSERT_EQ(calls[i].kind, GfxCallKind::SetTransform);
        ASSERT_EQ(calls[i + 1].kind, GfxCallKind::DrawRegion);
        EXPECT_EQ(calls[i + 1].argb, 0xFFFFFFFFu);
        EXPECT_EQ(calls[i + 1].rect.right - calls[i + 1].rect.left, 64);
        ASSERT_EQ(calls[i + 2].kind, GfxCallKind::SetTransform);
        const GfxMatrix& m = calls[i + 2].transform;
        EXPECT_TRUE(m.m11 == 1 && m.m22 == 1 && m.dx == 0 && m.dy == 0);
    }
}

TEST(FramePass, SwapOverlaysStartAtTheOldPlacesEnlarged)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    board.phase = PhaseSwap;
    board.phaseFrames = 30;
    board.selectedCell = 10;
    board.previousCell = 11;
    board.swapOffsetX = 64;
    board.swapOffsetY = 0;
    Render(TickSeconds);
    const std::vector<CellDraw> draws = RecordedCellDraws();
    ASSERT_EQ(draws.size(), 54u);
    const CellDraw& selected = draws[52];
    const CellDraw& previous = draws[53];
    EXPECT_EQ(selected.destX, 160);
    EXPECT_EQ(selected.destY, 112);
    EXPECT_EQ(previous.destX, 96);
    EXPECT_EQ(previous.destY, 112);
    EXPECT_FLOAT_EQ(selected.scale, 1.3f);
    EXPECT_FLOAT_EQ(previous.scale, 1.3f);
    EXPECT_EQ(selected.band, 2);
    EXPECT_EQ(selected.code, board.tiles[1][1]);
    EXPECT_EQ(previous.code, board.tiles[1][2]);
}

TEST(FramePass, NoOverlayWithoutSelection)
{
    FreshBoard fresh;
    Render(TickSeconds);
    EXPECT_EQ(RecordedCellDraws().size(), 54u);
}

TEST(HudLine, ScoreOrGameOverAndTheFrameRate)
{
    struct Case {
        int score;
        float seconds;
        const char* expected;
    } cases[] = {
        {10, 0.02f, "SCORE [10]              Frame Rate 50.0"},
        {10, TickSeconds, "SCORE [10]              Frame Rate 60.0"},
        {1, 0.5f, "SCORE [1]              Frame Rate 2.0"},
        {0, TickSeconds, "SCORE [GAMEOVER!]              Frame Rate 60.0"},
        {-7, TickSeconds, "SCORE [GAMEOVER!]              Frame Rate 60.0"},
        {2147483647, TickSeconds, "SCORE [2147483647]              Frame Rate 60.0"},
    };
    for (const Case& c : cases) {
        char line[128];
        FormatHud(line, sizeof line, c.score, c.seconds);
        EXPECT_STREQ(line, c.expected);
    }
}

TEST(HudLine, StaysInsideTheBufferItIsGiven)
{
    // The line cut to a buffer of 16 bytes at the start of a larger one,
    // whose rest must stay as it was.
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    FormatHud(buffer, 16, 10, TickSeconds);
    EXPECT_STREQ(buffer, "SCORE [10]     ");
    for (size_t i = 16; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << "byte " << i;
}

TEST(HudLine, FollowsTheScoreEveryFrame)
{
    FreshBoard fresh;
    fresh.board.score = -2;
    Render(TickSeconds);
    EXPECT_STREQ(g_hudText, "SCORE [GAMEOVER!]              Frame Rate 60.0");
    fresh.board.score = 4;
    Render(TickSeconds);
    EXPECT_STREQ(g_hudText, "SCORE [4]              Frame Rate 60.0");
    EXPECT_EQ(RecordedCalls()[RecordedCalls().size() - 4].text, g_hudText);
}

TEST(DrawCell, SheetAddressingIncludingTheEmptyCode)
{
    struct Case {
        int32_t code, band, left, top;
    } cases[] = {
        {0, 0, 0, 0}, {9, 0, 576, 0}, {10, 0, 0, 64}, {14, 2, 256, 192},
        {7, 4, 448, 256}, {-1, 0, -64, 0}, {-1, 2, -64, 128},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SheetLeft(c.code), c.left) << c.code;
        EXPECT_EQ(SheetTop(c.code, c.band), c.top) << c.code << " band " << c.band;
    }
}

TEST(DrawCell, TransformScalesAboutTheCellCentre)
{
    struct Case {
        float scale;
        float left, top, right, bottom;  // where the region's corners land
    } cases[] = {
        {1.0f, 32, 48, 96, 112},
        {2.0f, 0, 16, 128, 144},
        {0.1f, 60.8f, 76.8f, 67.2f, 83.2f},
        {-0.4f, 76.8f, 92.8f, 51.2f, 67.2f},  // turned: corners swap sides
    };
    for (const Case& c : cases) {
        const GfxMatrix m = MatrixTransformation2D(32, 32, c.scale, 32, 48);
        EXPECT_NEAR(m.dx, c.left, 1e-4) << c.scale;
        EXPECT_NEAR(m.dy, c.top, 1e-4) << c.scale;
        EXPECT_NEAR(64 * m.m11 + m.dx, c.right, 1e-4) << c.scale;
        EXPECT_NEAR(64 * m.m22 + m.dy, c.bottom, 1e-4) << c.scale;
    }
}
