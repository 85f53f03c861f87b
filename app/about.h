// The About box: its layout in window pixels and its answers to events.
// app/about_loop.cpp runs it modally.
#pragma once

#include <cstdint>

#include "platform/shell_view/shell_view.h"

struct WindowEvent;

constexpr int32_t IdOk = 1;
constexpr int32_t IdCancel = 2;

struct AboutBoxState {
    bool open;
    bool okArmed;       // the left button went down on OK and is still down
    bool closeArmed;    // the same for the close box
    bool pointerOnOk;
    bool pointerOnClose;
};

void OpenAboutBox();
// Takes one event while the box is open: 0 while it stays open, IdOk or
// IdCancel when the event closes it.
int32_t AboutHandleEvent(const WindowEvent& event);

UiAboutView AboutView();
