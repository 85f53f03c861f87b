// Held-off input: a few keys and the left button.
#include "app/shell/held_input.h"

#include "app/shell/shell_state.h"
#include "platform/window/window.h"

namespace {

int32_t FindHeld(int32_t key)
{
    for (int32_t i = 0; i < g_shell.held.keyCount; ++i) {
        if (g_shell.held.keys[i] == key) {
            return i;
        }
    }
    return -1;
}

void Forget(int32_t index)
{
    g_shell.held.keys[index] = g_shell.held.keys[g_shell.held.keyCount - 1];
    --g_shell.held.keyCount;
}

}  // namespace

void HoldOffKey(int32_t key)
{
    if (FindHeld(key) >= 0) {
        return;
    }
    if (g_shell.held.keyCount == MaxHeldKeys) {
        Forget(0);
    }
    g_shell.held.keys[g_shell.held.keyCount++] = key;
}

void HoldOffPointerRelease()
{
    g_shell.held.pointerReleaseHeld = true;
}

bool TakeHeldOff(const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEventKind::KeyDown: {
        const int32_t index = FindHeld(event.key);
        if (index < 0) {
            return false;
        }
        if (event.repeat) {
            return true;
        }
        // A fresh press: its release was missed (the focus went away).
        Forget(index);
        return false;
    }
    case WindowEventKind::KeyUp: {
        const int32_t index = FindHeld(event.key);
        if (index < 0) {
            return false;
        }
        Forget(index);
        return true;
    }
    case WindowEventKind::ButtonDown:
        g_shell.held.pointerReleaseHeld = false;
        return false;
    case WindowEventKind::ButtonUp:
        if (g_shell.held.pointerReleaseHeld) {
            g_shell.held.pointerReleaseHeld = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}
