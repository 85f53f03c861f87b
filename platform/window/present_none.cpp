// Where the window system offers no buffer of the game's own to put on
// screen in parts (Windows): SDL's window surface presents.
#include "platform/window/window.h"

bool OpenWindowPixels(GfxWindow*, int32_t, int32_t, WindowPixels&)
{
    return false;
}

void PutWindowPixels(const GfxRect*, int32_t) {}

void WaitWindowPixels() {}

void CloseWindowPixels() {}
