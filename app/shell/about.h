// The modal boxes: the About box, How to Play and Scores, all made the
// same way (a caption with a close box, text, OK): their layout in window
// pixels and their answers to events. app/shell/about_loop.cpp runs them
// modally, one at a time.
#pragma once

#include <cstdint>

#include "platform/shell_view/shell_view.h"

struct WindowEvent;

constexpr int32_t IdOk = 1;
constexpr int32_t IdCancel = 2;

// kind: BoxAbout, BoxHowToPlay or BoxScores (app/shell/shell_state.h).
void OpenBox(int32_t kind);
void OpenAboutBox();
// Takes one event while the box is open: 0 while it stays open, IdOk or
// IdCancel when the event closes it.
int32_t AboutHandleEvent(const WindowEvent& event);

// What the open box shows (the scores as they stand when it is asked).
UiAboutView AboutView();
