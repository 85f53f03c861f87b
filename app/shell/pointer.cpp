// Where the pointer is for the board, modal boxes and menus included.
#include "app/shell/pointer.h"

#include "app/shell/board_keys.h"
#include "app/shell/shell_state.h"
#include "board/input.h"
#include "platform/picture.h"
#include "platform/window/window.h"

bool OverClientArea(int32_t x, int32_t y)
{
    return x >= 0 && x < WindowWidth && y >= MenuBarHeight && y < WindowHeight;
}

void PointerMovedOverClient(Board& board, int32_t x, int32_t y)
{
    g_shell.pointerMissed = false;
    HandHighlightToPointer();
    OnPointerMove(board, x, y - MenuBarHeight);
}

void MissPointerMove()
{
    g_shell.pointerMissed = true;
}

void NoteModalPointer(const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEventKind::PointerMove:
    case WindowEventKind::ButtonDown:
        g_shell.pointerOutside = false;
        NotePointer(event.x, event.y);
        if (OverClientArea(event.x, event.y)) MissPointerMove();
        break;
    case WindowEventKind::ButtonUp:
        // A release outside the window comes at its edge, which is no
        // position of the pointer.
        if (!g_shell.pointerOutside) NotePointer(event.x, event.y);
        break;
    case WindowEventKind::PointerLeft:
        g_shell.pointerOutside = true;
        break;
    case WindowEventKind::PointerEntered:
        g_shell.pointerOutside = false;
        break;
    default:
        break;
    }
}

void CatchUpPointer(Board& board)
{
    const BoardKeysState& keys = g_shell.boardKeys;
    if (g_shell.pointerMissed && !g_shell.pointerOutside && keys.pointerSeen &&
        OverClientArea(keys.pointerX, keys.pointerY)) {
        PointerMovedOverClient(board, keys.pointerX, keys.pointerY);
    }
    g_shell.pointerMissed = false;
}
