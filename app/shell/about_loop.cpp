// A modal box (About, How to Play, Scores) run modally: its own event loop, in which no tick runs and
// nothing reaches the board; keys and the button still held when it closes
// stay held off from the game.
#include "app/shell/about_loop.h"

#include "app/shell/about.h"
#include "app/shell/dispatch.h"
#include "app/shell/held_input.h"
#include "app/shell/pointer.h"
#include "app/shell/shell_state.h"
#include "app/shell/menu.h"
#include "platform/shell_view/shell_view.h"
#include "platform/window/window.h"

int32_t RunAboutBox()
{
    return RunBox(BoxAbout);
}

int32_t RunBox(int32_t kind)
{
    OpenBox(kind);
    UiShowAbout(AboutView());
    UiRedraw();
    bool buttonDown = false;
    int32_t result = 0;
    while (result == 0) {
        WindowEvent event;
        // A wait that failed, or a stop signal, ends the game as the
        // window's close box does, the box first.
        if (!NextWindowEvent(event, -1)) {
            EndOnFailedWait();
            event = WindowEvent{WindowEventKind::Quit, 0, 0, 0, 0, false};
        } else if (StopSignalled()) {
            event = WindowEvent{WindowEventKind::Quit, 0, 0, 0, 0, false};
        }
        if ((event.kind == WindowEventKind::KeyDown || event.kind == WindowEventKind::KeyUp) &&
            TakeHeldOff(event)) {
            continue;
        }
        NoteModalPointer(event);
        if (event.kind == WindowEventKind::KeyDown) {
            HoldOffKey(event.key);
        } else if (event.kind == WindowEventKind::ButtonDown) {
            buttonDown = true;
        } else if (event.kind == WindowEventKind::ButtonUp) {
            buttonDown = false;
        } else if (event.kind == WindowEventKind::Quit) {
            // The window's own close box ends the game, the box first.
            PostQuit();
        }
        const UiAboutView before = AboutView();
        if (event.kind == WindowEventKind::KeyDown && ShortcutCommand(event.key, event.mods) == CommandExit) {
            PostQuit();
            event.kind = WindowEventKind::Quit;
        }
        result = AboutHandleEvent(event);
        const UiAboutView after = AboutView();
        const bool repaint = event.kind == WindowEventKind::Expose ||
                             event.kind == WindowEventKind::FocusGained ||
                             before.okPressed != after.okPressed ||
                             before.closePressed != after.closePressed;
        if (result == 0 && repaint) {
            UiShowAbout(after);
            UiRedraw();
        }
    }
    if (buttonDown) {
        HoldOffPointerRelease();
    }
    // The closed box is part of what the next present compares, so the
    // next tick shows the game without it.
    UiShowAbout(AboutView());
    return result;
}
