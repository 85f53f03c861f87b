// The board cell pass, seen through the recording back end: which cell is
// drawn, in which band, with which code and at which scale, in order.
#include <gtest/gtest.h>

#include "app/play/loop.h"
#include "board/random.h"
#include "app/play/tick.h"
#include "render/frame.h"
#include "tests/support/test_support.h"

namespace {

// The cell draws of one frame, keyed by cell; a cell missing was not drawn.
struct Frame {
    std::vector<CellDraw> draws;
    const CellDraw* At(int32_t cell) const
    {
        for (const CellDraw& draw : draws) {
            if (CellOf(draw) == cell) return &draw;
        }
        return nullptr;
    }
};

Frame RenderFrame()
{
    Render(TickSeconds);
    return Frame{RecordedCellDraws()};
}

}  // namespace

TEST(CellPass, IdleBoardDrawsEveryCellResting)
{
    FreshBoard fresh;
    const Frame frame = RenderFrame();
    ASSERT_EQ(frame.draws.size(), 54u);
    for (int32_t cell = 0; cell < 54; ++cell) {
        const CellDraw& draw = frame.draws[cell];
        EXPECT_EQ(CellOf(draw), cell) << "row-major order";
        EXPECT_EQ(draw.band, 0);
        EXPECT_FLOAT_EQ(draw.scale, 1.0f);
        EXPECT_EQ(draw.code, StartBoard[cell / 9][cell % 9]);
    }
}

TEST(CellPass, PointerHighlight)
{
    struct Case {
        const char* name;
        int32_t x, y, phase, phaseFrames;
        int32_t highlighted;  // -1: none
    } cases[] = {
        {"over cell (1, 4)", 32 + 64 * 4 + 10, 48 + 64 + 10, PhaseIdle, 0, 13},
        {"on the left edge", 32, 48 + 64 + 10, PhaseIdle, 0, -1},
        {"on the top edge", 32 + 10, 48, PhaseIdle, 0, -1},
        {"beyond the right edge", 32 + 576 + 5, 48 + 10, PhaseIdle, 0, -1},
        {"last pixel of the board", 32 + 575, 48 + 383, PhaseIdle, 0, 53},
        {"during a swap", 32 + 10, 48 + 10, PhaseSwap, 12, -1},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        fresh.board.cursorX = c.x;
        fresh.board.cursorY = c.y;
        fresh.board.phase = c.phase;
        fresh.board.phaseFrames = c.phaseFrames;
        const Frame frame = RenderFrame();
        for (const CellDraw& draw : frame.draws) {
            EXPECT_EQ(draw.band, CellOf(draw) == c.highlighted ? 4 : 0) << c.name;
        }
    }
}

TEST(CellPass, SelectedCellsAreLeftToTheOverlays)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    board.phase = PhaseSwap;
    board.phaseFrames = 12;
    board.selectedCell = 13;
    board.previousCell = 14;
    Frame frame = RenderFrame();
    // 52 cells, then the two overlays (selected first) in the marked band.
    ASSERT_EQ(frame.draws.size(), 54u);
    for (size_t i = 0; i < 52; ++i) {
        EXPECT_NE(CellOf(frame.draws[i]), 13);
        EXPECT_NE(CellOf(frame.draws[i]), 14);
    }
    EXPECT_EQ(frame.draws[52].band, 2);
    EXPECT_EQ(frame.draws[53].band, 2);
    EXPECT_FLOAT_EQ(frame.draws[52].scale, 1.12f);

    // Idle with one selection: the pointer over it shows it in the hover band.
    board.phase = PhaseIdle;
    board.phaseFrames = 0;
    board.previousCell = -1;
    frame = RenderFrame();
    EXPECT_EQ(frame.draws.size(), 54u);  // 53 cells and one overlay
    board.cursorX = 32 + 4 * 64 + 5;
    board.cursorY = 48 + 64 + 5;
    frame = RenderFrame();
    ASSERT_EQ(frame.draws.size(), 55u);
    EXPECT_EQ(frame.draws[13].band, 4);
    EXPECT_EQ(CellOf(frame.draws[13]), 13);
}

TEST(CellPass, VanishOneTileAtATimeInRowMajorOrder)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    board.phase = PhaseVanish;
    board.phaseFrames = 4;
    board.activeCell = -1;
    board.marks[0][3] = 7;
    board.marks[1][3] = 7;
    board.marks[5][5] = 7;

    Frame frame = RenderFrame();
    EXPECT_EQ(frame.At(3), nullptr) << "activation frame";
    EXPECT_EQ(board.activeCell, 3);
    ASSERT_NE(frame.At(12), nullptr);
    EXPECT_EQ(frame.At(12)->band, 2);
    EXPECT_FLOAT_EQ(frame.At(12)->scale, 1.0f);
    EXPECT_EQ(frame.At(50)->band, 2);

    const float scales[] = {1.7f, 1.6f, 1.5f, 1.4f, 1.3f, 1.2f, 1.1f};
    for (float scale : scales) {
        frame = RenderFrame();
        ASSERT_NE(frame.At(3), nullptr);
        EXPECT_FLOAT_EQ(frame.At(3)->scale, scale);
        EXPECT_EQ(frame.At(3)->band, 2);
        EXPECT_EQ(frame.At(3)->code, StartBoard[0][3]);
    }
    EXPECT_EQ(board.tiles[0][3], -1);
    EXPECT_EQ(board.score, 11);
    EXPECT_EQ(board.phaseFrames, 3);
    EXPECT_EQ(board.activeCell, 12);
    EXPECT_EQ(frame.At(12), nullptr) << "next cell activates in the same frame";

    for (int f = 9; f <= 22; ++f) RenderFrame();
    EXPECT_EQ(board.tiles[1][3], -1);
    EXPECT_EQ(board.tiles[5][5], -1);
    EXPECT_EQ(board.score, 13);
    EXPECT_EQ(board.phaseFrames, 1);
    EXPECT_EQ(board.activeCell, -1);
    frame = RenderFrame();
    EXPECT_EQ(frame.At(3)->code, -1);
    EXPECT_EQ(frame.At(3)->band, 0);
}

TEST(CellPass, FallDropsEveryColumnInOneFrame)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    // Column 2: A, B, -1, C, -1, D from the top.
    const int32_t column[6] = {4, 5, -1, 6, -1, 9};
    for (int32_t row = 0; row < 6; ++row) board.tiles[row][2] = column[row];
    board.tiles[0][7] = -1;  // a hole in row 0 moves nothing
    board.phase = PhaseFall;
    board.phaseFrames = board.MarkHoles() + 1;
    ASSERT_EQ(board.phaseFrames, 4);
    const Frame frame = RenderFrame();
    const int32_t after[6] = {-1, -1, 4, 5, 6, 9};
    for (int32_t row = 0; row < 6; ++row) EXPECT_EQ(board.tiles[row][2], after[row]);
    EXPECT_EQ(board.tiles[0][7], -1);
    EXPECT_EQ(board.tiles[1][7], StartBoard[1][7]);
    EXPECT_EQ(board.phaseFrames, 1);
    ASSERT_EQ(frame.draws.size(), 54u);
    for (const CellDraw& draw : frame.draws) {
        EXPECT_EQ(draw.band, 2);
        EXPECT_FLOAT_EQ(draw.scale, 1.1f);
    }
    // Each cell shows what lies there when the walk reaches it: rows above a
    // hole were drawn before the hole pulled them down.
    const int32_t drawnInColumn[6] = {4, 5, 5, 6, 6, 9};
    for (int32_t row = 0; row < 6; ++row) EXPECT_EQ(frame.draws[row * 9 + 2].code, drawnInColumn[row]);
}

TEST(CellPass, RefillGrowsTurnedThenUpright)
{
    FreshBoard fresh;
    Board& board = fresh.board;
    board.tiles[0][0] = -1;
    board.tiles[0][7] = -1;
    board.phase = PhaseRefill;
    board.phaseFrames = board.MarkHoles() + 1;
    board.activeCell = -1;

    Frame frame = RenderFrame();
    EXPECT_EQ(frame.At(0), nullptr);
    EXPECT_EQ(board.activeCell, 0);
    // The code comes after a reseed with NextRandom() % 100: the start-up
    // fill leaves the state at 3772987475, whose next number gives the seed
    // 62, and the seed 62 the code 12.
    EXPECT_EQ(board.tiles[0][0], 12);
    ASSERT_NE(frame.At(7), nullptr);
    EXPECT_EQ(frame.At(7)->code, -1);
    EXPECT_EQ(frame.At(7)->band, 2);
    EXPECT_FLOAT_EQ(frame.At(7)->scale, 1.0f);

    // The mark counts down from 15: the tile grows from a half-turned -0.4
    // (drawn turned) through 0 to its full size.
    const float scales[15] = {-0.4f, -0.3f, -0.2f, -0.1f, 0.0f, 0.1f, 0.2f, 0.3f,
                              0.4f,  0.5f,  0.6f,  0.7f,  0.8f, 0.9f, 1.0f};
    for (int32_t step = 0; step < 15; ++step) {
        frame = RenderFrame();
        ASSERT_NE(frame.At(0), nullptr);
        EXPECT_FLOAT_EQ(frame.At(0)->scale, scales[step]) << step;
        EXPECT_EQ(frame.At(0)->code, 12);
    }
    EXPECT_EQ(board.score, 11);
    EXPECT_EQ(board.phaseFrames, 2);
    EXPECT_EQ(board.activeCell, 7);
}

TEST(CellPass, RefillCodesFollowTheRandomState)
{
    // Each hole reseeds from the state the one before it left.
    struct Case {
        uint32_t seed;
        int32_t first, second;
    } cases[] = {
        {777, 2, 10},
        {778, 1, 7},
    };
    for (const Case& c : cases) {
        FreshBoard fresh;
        Board& board = fresh.board;
        board.tiles[0][1] = -1;
        board.tiles[0][5] = -1;
        board.phase = PhaseRefill;
        board.phaseFrames = board.MarkHoles() + 1;
        SeedRandom(c.seed);
        for (int f = 0; f < 31; ++f) RenderFrame();
        EXPECT_EQ(board.tiles[0][1], c.first) << c.seed;
        EXPECT_EQ(board.tiles[0][5], c.second) << c.seed;
    }
}
