// One frame of the game.
#include "render/frame.h"

#include <cstdio>
#include <cstring>

#include "board/board.h"
#include "render/cell_pass.h"
#include "render/draw_cell.h"
#include "render/graphics_objects.h"

char g_hudText[128];
FrameChoices g_frameChoices{true, true};

namespace {

// The HUD's line as last formatted, and what it shows. It has room for
// the longest line any score and frame rate make.
struct HudLine {
    char text[128];
    bool made;
    int score;
    float tickSeconds;
    bool showFrameRate;
};
HudLine g_hudLine{};

void DrawOverlay(const Board& board, int32_t cell, int32_t offsetX, int32_t offsetY)
{
    const int32_t row = cell / BoardColumns;
    const int32_t column = cell % BoardColumns;
    DrawSheetCell(board.originX + column * CellSize + offsetX,
                  board.originY + row * CellSize + offsetY,
                  static_cast<float>(board.phaseFrames / 100.0 + 1), board.tiles[row][column],
                  BandMarked);
}

}  // namespace

void FormatHud(char* out, size_t size, int score, float tickSeconds)
{
    // Nearly every tick shows the score and the frame rate of the tick
    // before: the line is formatted only when one of them changed.
    HudLine& line = g_hudLine;
    const bool showFrameRate = g_frameChoices.showFrameRate;
    if (!line.made || score != line.score || tickSeconds != line.tickSeconds ||
        showFrameRate != line.showFrameRate) {
        const double frameRate = 1.0 / static_cast<double>(tickSeconds);
        // Without the frame rate the score stands alone where it stands
        // with it.
        if (!showFrameRate) {
            if (score > 0) {
                std::snprintf(line.text, sizeof line.text, "SCORE [%d]", score);
            } else {
                std::snprintf(line.text, sizeof line.text, "SCORE [GAMEOVER!]");
            }
        } else if (score > 0) {
            std::snprintf(line.text, sizeof line.text, "SCORE [%d]              Frame Rate %3.1f", score,
                          frameRate);
        } else {
            std::snprintf(line.text, sizeof line.text, "SCORE [GAMEOVER!]              Frame Rate %3.1f",
                          frameRate);
        }
        line.made = true;
        line.score = score;
        line.tickSeconds = tickSeconds;
        line.showFrameRate = showFrameRate;
    }
    if (size == 0) return;
    const size_t length = std::strlen(line.text);
    const size_t copied = length < size ? length : size - 1;
    std::memcpy(out, line.text, copied);
    out[copied] = '\0';
}

void Render(float tickSeconds)
{
    const Board& board = *g_board;
    GfxClear(g_device, 0xFF5987B2u);
    GfxBeginScene(g_device);
    GfxBeginSprites(g_sprite);
    DrawBoardCells();
    if (board.selectedCell > NoCell) {
        DrawOverlay(board, board.selectedCell, board.swapOffsetX, board.swapOffsetY);
    }
    if (board.previousCell > NoCell) {
        DrawOverlay(board, board.previousCell, -board.swapOffsetX, -board.swapOffsetY);
    }
    FormatHud(g_hudText, sizeof g_hudText, board.score, tickSeconds);
    GfxDrawText(g_font, g_sprite, g_hudText, GfxRect{0, 0, 640, 480}, 0xFF00FF00u);
    GfxEndSprites(g_sprite);
    GfxEndScene(g_device);
    if (g_frameChoices.present) GfxPresent(g_device);
}

void PresentFrame()
{
    GfxPresent(g_device);
}
