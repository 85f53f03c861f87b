// The keyboard highlight on the board and its picks.
#include "app/shell/board_keys.h"

#include "app/shell/shell_state.h"
#include "board/board.h"
#include "board/input.h"
#include "platform/window/window.h"

namespace {

// The cell under the pointer, by the same strict test as a release; NoCell
// when the pointer is not over the board.
int32_t CellUnderPointer(const Board& board, bool pointerInWindow)
{
    if (!pointerInWindow || !g_shell.boardKeys.pointerSeen) {
        return NoCell;
    }
    return CellUnderPoint(board, g_shell.boardKeys.pointerX - ClientLeft, g_shell.boardKeys.pointerY - ClientTop);
}

// Puts the board's cursor on the cell's centre, as a pointer move there.
void Highlight(Board& board, int32_t cell)
{
    g_shell.boardKeys.cell = cell;
    OnPointerMove(board, CellCentreX(board, cell), CellCentreY(board, cell));
}

// One step from the cell, or the same cell at the board's edge.
int32_t Step(int32_t cell, int32_t key)
{
    const int32_t row = cell / BoardColumns;
    const int32_t column = cell % BoardColumns;
    switch (key) {
    case KeyArrowLeft:
        return column > 0 ? cell - 1 : cell;
    case KeyArrowRight:
        return column < BoardColumns - 1 ? cell + 1 : cell;
    case KeyArrowUp:
        return row > 0 ? cell - BoardColumns : cell;
    default:  // KeyArrowDown
        return row < BoardRows - 1 ? cell + BoardColumns : cell;
    }
}

}  // namespace

void NotePointer(int32_t x, int32_t y)
{
    g_shell.boardKeys.pointerSeen = true;
    g_shell.boardKeys.pointerX = x;
    g_shell.boardKeys.pointerY = y;
}

void HandHighlightToPointer()
{
    g_shell.boardKeys.cell = NoCell;
}

bool BoardKeyDown(Board& board, const WindowEvent& event, bool pointerInWindow)
{
    switch (event.key) {
    case KeyArrowLeft:
    case KeyArrowRight:
    case KeyArrowUp:
    case KeyArrowDown:
        // The first press shows where the keys start: the cell under the
        // pointer, or else the top-left cell. Later presses, repeats
        // included, move from there.
        if (g_shell.boardKeys.cell == NoCell) {
            const int32_t under = CellUnderPointer(board, pointerInWindow);
            Highlight(board, under != NoCell ? under : 0);
        } else {
            Highlight(board, Step(g_shell.boardKeys.cell, event.key));
        }
        return true;
    case KeySpace:
    case KeyReturn: {
        // One pick a press: a held key's repeats pick nothing.
        if (event.repeat) {
            return true;
        }
        // Without a keyboard highlight the pick is the cell the pointer
        // highlights, if any.
        const int32_t keyCell = g_shell.boardKeys.cell;
        const int32_t cell = keyCell != NoCell ? keyCell : CellUnderPointer(board, pointerInWindow);
        if (cell == NoCell) {
            return true;
        }
        Highlight(board, cell);
        OnButtonRelease(board);
        return true;
    }
    default:
        return false;
    }
}
