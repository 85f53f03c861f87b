// Helpers for the core tests.
#include "tests/support/test_support.h"

#include <cmath>

#include "board/random.h"
#include "tests/doubles/graphics_record.h"

const int32_t StartBoard[BoardRows][BoardColumns] = {
    {8, 0, 9, 12, 12, 14, 4, 0, 2},  {13, 9, 0, 6, 9, 5, 13, 3, 9}, {3, 12, 5, 11, 6, 14, 6, 7, 3},
    {10, 6, 8, 13, 5, 7, 6, 11, 5}, {1, 4, 9, 5, 7, 11, 8, 0, 4},  {2, 2, 3, 6, 11, 2, 8, 8, 8},
};

std::vector<CellDraw> RecordedCellDraws()
{
    std::vector<CellDraw> draws;
    const std::vector<GfxCall>& calls = RecordedCalls();
    for (size_t i = 0; i + 1 < calls.size(); ++i) {
        if (calls[i].kind != GfxCallKind::SetTransform || calls[i + 1].kind != GfxCallKind::DrawRegion) {
            continue;
        }
        const GfxMatrix& m = calls[i].transform;
        const GfxRect& source = calls[i + 1].rect;
        CellDraw draw{};
        draw.scale = m.m11;
        draw.destX = static_cast<int32_t>(std::lround(m.dx - 32.0f + m.m11 * 32.0f));
        draw.destY = static_cast<int32_t>(std::lround(m.dy - 32.0f + m.m22 * 32.0f));
        const int32_t sheetRow = source.top / 64;
        draw.band = sheetRow & ~1;
        draw.code = source.left < 0 ? -1 : (sheetRow - draw.band) * 10 + source.left / 64;
        draws.push_back(draw);
    }
    return draws;
}

int32_t CellOf(const CellDraw& draw)
{
    return ((draw.destY - 48) / 64) * BoardColumns + (draw.destX - 32) / 64;
}

void FillWith(Board& board, int32_t code)
{
    for (auto& row : board.tiles) {
        for (int32_t& tile : row) tile = code;
    }
}

FreshBoard::FreshBoard()
{
    SeedRandom(1);
    FillBoard(board);
    g_board = &board;
    ClearRecording();
}

FreshBoard::~FreshBoard()
{
    g_board = nullptr;
}
