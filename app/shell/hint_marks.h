// The hint as the player sees it: asked with H or Help > Hint, it marks the
// two cells of the best swap (board/hint.h) until the next click or key,
// or for three seconds; with no swap to show, a line over the board says
// so. Asked while a move plays out, it waits and shows as soon as the
// board comes to rest. It reads the board and changes nothing in the game.
#pragma once

#include <cstdint>

#include "platform/shell_view/shell_view.h"

struct WindowEvent;

constexpr uint32_t HintShownMs = 3000;
constexpr const char* NoHintLine = "No swap makes a link.";

// H or Help > Hint at the clock reading nowMs.
void AskForHint(uint32_t nowMs);
// An event before it is dispatched: a click or a key that means something
// (not a modifier held alone, nor a key's repeat) takes the hint away, and
// a hint still waiting for the board is given up.
void HintSeesEvent(const WindowEvent& event);
// Shows a waiting hint once the board rests, and takes a shown one away
// when its time is up. True when what the hint shows changed.
bool UpdateHint(uint32_t nowMs);
// Whether the hint is on screen, and the clock reading it goes at.
bool HintShown();
uint32_t HintEndsMs();
// Takes the hint away, as a new game does. True when one was shown or waiting.
bool ForgetHint();

UiHintView HintView();
