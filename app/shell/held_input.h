// Input that the menu bar or the About box took: the repeats and the
// release of a key pressed there, and the release of a press made there,
// are dropped afterwards so that none of it reaches the game.
#pragma once

#include <cstdint>

struct WindowEvent;

void HoldOffKey(int32_t key);
void HoldOffPointerRelease();
// True when the event is a repeat or the release of held-off input; the
// caller drops it. A key's release ends its holding off.
bool TakeHeldOff(const WindowEvent& event);
