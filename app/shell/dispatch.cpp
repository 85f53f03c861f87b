// Event dispatch. The pointer is the game's only over the client area, in
// client coordinates; a press and a release carry their own position, which
// the board's cursor takes as from a move; a release picks, and Escape asks
// to quit. The menu items' shortcuts (F2, Ctrl+N, Ctrl+R, Ctrl+Q, F1, H,
// M) choose their items while the bar is closed. The arrows, Space and Return
// play on the board
// (app/shell/board_keys.h). Everything with Alt, F10, and anything while the bar
// is in use, belongs to the menu bar.
#include "app/shell/dispatch.h"

#include "app/shell/board_keys.h"
#include "app/shell/held_input.h"
#include "app/shell/menu.h"
#include "app/shell/pointer.h"
#include "app/shell/shell_state.h"
#include "board/board.h"
#include "board/input.h"
#include "platform/window/window.h"

namespace {

bool OverClient(const WindowEvent& event)
{
    return OverClientArea(event.x, event.y);
}

void Apply(const MenuOutcome& outcome, DispatchResult& result)
{
    result.menuChanged = result.menuChanged || outcome.changed;
    if (outcome.command == CommandExit) {
        PostQuit();
    } else if (outcome.command != 0) {
        result.command = outcome.command;
    }
}

}  // namespace

void PostQuit()
{
    g_shell.quitPosted = true;
}

void EndOnFailedWait()
{
    g_shell.quitPosted = true;
    g_shell.exitStatus = 1;
}

DispatchResult DispatchWindowEvent(const WindowEvent& event)
{
    DispatchResult result{0, false, false};
    switch (event.kind) {
    case WindowEventKind::Quit:
        PostQuit();
        break;
    case WindowEventKind::Expose:
    case WindowEventKind::FocusGained:
        result.repaint = true;
        break;
    case WindowEventKind::FocusLost:
        Apply(MenuFocusLost(), result);
        result.repaint = true;
        break;
    case WindowEventKind::KeyDown: {
        if (TakeHeldOff(event) || (event.key == KeyAlt && event.repeat)) {
            break;
        }
        // F11 and Alt+Enter take the window into or out of fullscreen,
        // whatever the menu bar is doing; the Alt of Alt+Enter is no lone Alt.
        if ((event.key == KeyF11 && (event.mods & ModAlt) == 0) ||
            (event.key == KeyReturn && event.mods == ModAlt)) {
            g_shell.menu.altAlone = false;
            if (!event.repeat) {
                ToggleFullscreen();
            }
            break;
        }
        // The keyboard's close command.
        if (event.key == KeyF4 && (event.mods & ModAlt) != 0 && !MenuActive()) {
            PostQuit();
            break;
        }
        const MenuOutcome outcome = MenuKeyDown(event.key, event.mods);
        Apply(outcome, result);
        if (outcome.consumed) {
            if (outcome.command != 0) {
                HoldOffKey(event.key);
            }
            break;
        }
        const int32_t shortcut = ShortcutCommand(event.key, event.mods);
        if (event.key == KeyEscape) {
            PostQuit();
        } else if (shortcut != 0) {
            if (!event.repeat) Apply(MenuOutcome{true, false, shortcut}, result);
        } else {
            BoardKeyDown(*g_board, event, !g_shell.pointerOutside);
        }
        break;
    }
    case WindowEventKind::KeyUp:
        if (!TakeHeldOff(event)) {
            Apply(MenuKeyUp(event.key), result);
        }
        break;
    case WindowEventKind::PointerMove: {
        g_shell.pointerOutside = false;
        NotePointer(event.x, event.y);
        const MenuOutcome outcome = MenuPointerMove(event.x, event.y);
        Apply(outcome, result);
        // Over the menu bar or outside the window the cursor keeps its
        // last value, and the keys keep the highlight. A move an open menu
        // takes is one the board catches up with when the menu closes.
        if (OverClient(event)) {
            if (outcome.consumed) {
                MissPointerMove();
            } else {
                PointerMovedOverClient(*g_board, event.x, event.y);
            }
        }
        break;
    }
    case WindowEventKind::ButtonDown: {
        g_shell.pointerOutside = false;
        NotePointer(event.x, event.y);
        TakeHeldOff(event);
        const MenuOutcome outcome = MenuPointerDown(event.x, event.y);
        Apply(outcome, result);
        if (outcome.consumed) {
            HoldOffPointerRelease();
            if (OverClient(event)) MissPointerMove();
        } else if (OverClient(event)) {
            PointerMovedOverClient(*g_board, event.x, event.y);
        }
        break;
    }
    case WindowEventKind::ButtonUp: {
        // Every release goes to the bar first, open or not, which ends a
        // press made there. A release outside the window comes at the
        // window's edge, where the pointer was last inside; it is neither
        // the bar's nor the board's.
        // Over the client area the release picks the cell under it, not
        // the one the cursor last showed (the keys may have moved it).
        const bool heldOff = TakeHeldOff(event);
        const MenuOutcome outcome =
            g_shell.pointerOutside ? MenuPointerUp(-1, -1) : MenuPointerUp(event.x, event.y);
        Apply(outcome, result);
        if (g_shell.pointerOutside) {
            break;
        }
        NotePointer(event.x, event.y);
        if (!outcome.consumed && OverClient(event)) {
            PointerMovedOverClient(*g_board, event.x, event.y);
            if (!heldOff) OnButtonRelease(*g_board);
        }
        break;
    }
    case WindowEventKind::PointerLeft:
        g_shell.pointerOutside = true;
        if (MenuActive()) {
            Apply(MenuPointerMove(-1, -1), result);
        }
        break;
    case WindowEventKind::PointerEntered:
        g_shell.pointerOutside = false;
        break;
    case WindowEventKind::None:
        break;
    }
    return result;
}
