// The game window and its events as the game needs them, the millisecond
// clock and waiting. No SDL type shows here; platform/window_sdl.cpp holds
// the SDL side.
#pragma once

#include <cstdint>

struct GfxWindow;

// The window's inside: a menu bar drawn by the game above the client area.
constexpr int32_t WindowWidth = 640;
constexpr int32_t WindowHeight = 480;
constexpr int32_t MenuBarHeight = 20;
constexpr int32_t ClientWidth = WindowWidth;
constexpr int32_t ClientHeight = WindowHeight - MenuBarHeight;

// Key codes: letters and digits are their lower-case ASCII codes.
constexpr int32_t KeyUnknown = 0;
constexpr int32_t KeyReturn = 13;
constexpr int32_t KeyEscape = 27;
constexpr int32_t KeySpace = 32;
constexpr int32_t KeyTab = 9;
constexpr int32_t KeyAlt = 0x1001;
constexpr int32_t KeyF4 = 0x1004;
constexpr int32_t KeyF10 = 0x100A;
constexpr int32_t KeyLeft = 0x1010;
constexpr int32_t KeyRight = 0x1011;
constexpr int32_t KeyUp = 0x1012;
constexpr int32_t KeyDown = 0x1013;
constexpr int32_t KeyOther = 0x1FFF;  // any key the game gives no meaning

// Modifier bits.
constexpr int32_t ModAlt = 1;
constexpr int32_t ModCtrl = 2;
constexpr int32_t ModShift = 4;

enum class WindowEventKind {
    None,          // an event of no meaning to the game
    PointerMove,   // x, y
    ButtonDown,    // left button, x, y
    ButtonUp,      // left button, x, y
    KeyDown,       // key, mods, repeat
    KeyUp,         // key, mods
    Quit,          // the close box or the window system asks to quit
    Expose,        // the window must be drawn again
    FocusGained,
    FocusLost,
    PointerLeft,   // the pointer has left the window
};

// Pointer positions are in window pixels, (0, 0) at the top-left corner of
// the menu bar; the client area starts at y = MenuBarHeight.
struct WindowEvent {
    WindowEventKind kind;
    int32_t x;
    int32_t y;
    int32_t key;
    int32_t mods;
    bool repeat;
};

// Opens the video system and the game window, shown. Null on failure, with
// WindowLastError() saying why in one line.
GfxWindow* OpenGameWindow();
void CloseGameWindow(GfxWindow* window);
const char* WindowLastError();

// Takes the next event into event. timeoutMs 0 only looks, a negative
// timeout waits for as long as it takes. False when none came.
bool NextWindowEvent(WindowEvent& event, int32_t timeoutMs);
// Waits for the next event until the clock reads dueMs; false when that
// reading has come first. It wakes within the millisecond before dueMs
// begins and sleeps the rest precisely, so a wait does not overshoot into
// the millisecond after.
bool WaitWindowEventUntil(WindowEvent& event, uint32_t dueMs);

// The millisecond clock: whole milliseconds of the system's monotonic
// clock, an unsigned 32-bit count that wraps.
uint32_t ClockMs();
// The same clock in microseconds, for measurements only.
uint64_t ClockMicros();
