// Held-off input: a few keys and the left button.
#include "app/held_input.h"

#include "platform/window.h"

namespace {

constexpr int32_t MaxHeldKeys = 8;

int32_t g_heldKeys[MaxHeldKeys];
int32_t g_heldKeyCount = 0;
bool g_pointerReleaseHeld = false;

int32_t FindHeld(int32_t key)
{
    for (int32_t i = 0; i < g_heldKeyCount; ++i) {
        if (g_heldKeys[i] == key) {
            return i;
        }
    }
    return -1;
}

void Forget(int32_t index)
{
    g_heldKeys[index] = g_heldKeys[g_heldKeyCount - 1];
    --g_heldKeyCount;
}

}  // namespace

void HoldOffKey(int32_t key)
{
    if (FindHeld(key) >= 0) {
        return;
    }
    if (g_heldKeyCount == MaxHeldKeys) {
        Forget(0);
    }
    g_heldKeys[g_heldKeyCount++] = key;
}

void HoldOffPointerRelease()
{
    g_pointerReleaseHeld = true;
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
        g_pointerReleaseHeld = false;
        return false;
    case WindowEventKind::ButtonUp:
        if (g_pointerReleaseHeld) {
            g_pointerReleaseHeld = false;
            return true;
        }
        return false;
    default:
        return false;
    }
}

void ClearHeldInput()
{
    g_heldKeyCount = 0;
    g_pointerReleaseHeld = false;
}
