// The game window and its events as the game needs them, the millisecond
// clock and waiting. No SDL type shows here (the SDL window behind a
// handle is the SDL door's, window_sdl.h); the files beside this one hold
// the SDL side (window_sdl.cpp), the X11 aspect hint (hints_x11.cpp), the
// stop signals, the clock and the console (*_posix.cpp or *_linux.cpp,
// *_win.cpp for Windows, *_web.cpp for the browser).
#pragma once

#include <cstdint>

#include "platform/picture.h"

struct GfxWindow;

// Key codes: letters and digits are their lower-case ASCII codes.
constexpr int32_t KeyUnknown = 0;  // any key the game gives no meaning
constexpr int32_t KeyReturn = 13;
constexpr int32_t KeyEscape = 27;
constexpr int32_t KeySpace = 32;
constexpr int32_t KeyAlt = 0x1001;
constexpr int32_t KeyF1 = 0x1021;
constexpr int32_t KeyF2 = 0x1022;
constexpr int32_t KeyF4 = 0x1004;
constexpr int32_t KeyF10 = 0x100A;
constexpr int32_t KeyF11 = 0x100B;
constexpr int32_t KeyArrowLeft = 0x1010;
constexpr int32_t KeyArrowRight = 0x1011;
constexpr int32_t KeyArrowUp = 0x1012;
constexpr int32_t KeyArrowDown = 0x1013;

// Modifier bits.
constexpr int32_t ModAlt = 1;
constexpr int32_t ModCtrl = 2;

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
    PointerLeft,     // the pointer has left the window
    PointerEntered,  // the pointer has come back into the window
};

// Pointer positions are in picture pixels, (0, 0) at the top-left corner of
// the menu bar; the client area starts at y = MenuBarHeight. A pointer in
// the window's margins beside the picture lies outside 0..639 by 0..479.
struct WindowEvent {
    WindowEventKind kind;
    int32_t x;
    int32_t y;
    int32_t key;
    int32_t mods;
    bool repeat;
};

// Starts SDL's events and changes the environment as the video system's
// start is to find it, so that the start's other threads may begin after
// it and read the environment while the window opens; they then share the
// main thread's heap. False on failure,
// with WindowLastError() saying why in one line. OpenGameWindow does it
// when it was not done.
bool StartWindowSystem();
// Opens the video system and the game window, shown, resizable down to the
// picture's own size, with the shape asked for (null: FirstWindowShape of
// the display). Null on failure, with WindowLastError() saying why in one
// line.
GfxWindow* OpenGameWindow(const WindowShape* shape);
// Once the start's other threads are done: the environment as the game
// found it.
void EndWindowSystemStart();
// The window's shape now; the start's shape when it is not open.
WindowShape GameWindowShape();
// Into or out of fullscreen on the window's display (the desktop's own
// mode, no mode change); out of it, the window takes the size it had.
void ToggleFullscreen();
void CloseGameWindow(GfxWindow* window);
// The window's title: the game's own, and for every game but the first
// its number after it ("... — game 7").
void ShowGameInTitle(int32_t game);
// Whether Shift or the right mouse button is held now, as the events
// taken so far have it.
bool FastForwardHeld();
const char* WindowLastError();
// After OpenGameWindow: one line naming a window icon that was refused
// (the window then has another or none), empty when none was.
const char* WindowWarning();

// Where a windowed program gets no console of its own (Windows), makes
// standard output and error reach the console it was started from, if
// any, unless they go somewhere already; nothing elsewhere.
void UseStartingConsole();
// A start-up failure, one line: on standard error as "tolvane: line", and
// where a player started the game from the desktop and sees no standard
// error (Windows), in a message box as well.
void ReportStartupFailure(const char* line);
// The --help text's lines on the variables that choose where the window
// opens and through which window system, as this system reads them.
const char* DisplayHelp();

// Whether SIGTERM or SIGINT came while the window was open. Such a signal
// also arrives as a Quit event, as from the close box, which breaks any
// wait; the main loop asks after every wait all the same.
bool StopSignalled();

// Takes the next event into event. timeoutMs 0 only looks, a negative
// timeout waits for as long as it takes. False when none came; for a wait
// without timeout that is a failure, and WindowLastError() says why.
bool NextWindowEvent(WindowEvent& event, int32_t timeoutMs);
// Waits for the next event until the clock reads dueMs; false when that
// reading has come first. It wakes within the millisecond before dueMs
// begins and sleeps the rest precisely, so a wait does not overshoot into
// the millisecond after. For the caller that has just found no event with
// NextWindowEvent(event, 0): what was queued then is not looked at again
// before the wait.
bool WaitWindowEventUntil(WindowEvent& event, uint32_t dueMs);

// The millisecond clock: whole milliseconds of the system's monotonic
// clock, an unsigned 32-bit count that wraps.
uint32_t ClockMs();
// The same clock in microseconds, for measurements only.
uint64_t ClockMicros();

// How often the window system has asked for the window to be drawn again
// (exposed, shown, resized): what was on screen is gone each time.
int64_t GfxWindowExposures(const GfxWindow* window);

// A picture buffer of the window's own, where the window system lets the
// game put parts of it on screen without waiting for each to be done (X11
// with shared memory, Wayland's wl_shm): 32-bit pixels, red in bits 16 to
// 23, green 8 to 15, blue 0 to 7, pitch bytes a row. kept: it holds the
// picture last put, else it is black. The buffer lies at (left, top) in
// the window: on X11 it covers only the picture (PlacePicture), and the
// window system keeps the margins beside it black; elsewhere it is the
// whole window, at (0, 0).
struct WindowPixels {
    void* pixels;
    int32_t width;
    int32_t height;
    int32_t pitch;
    bool kept;
    int32_t left;
    int32_t top;
};
// The buffer to draw the next frame into, for a window width by height
// pixels: on X11 the same one while the picture's size stays; on Wayland
// one the compositor is not reading, which may be another each frame (a
// new size: a new, black one). False where the window system offers none
// or it cannot be made, and SDL's window surface is the way then. Called
// before every frame is drawn.
bool OpenWindowPixels(GfxWindow* window, int32_t width, int32_t height, WindowPixels& pixels);
// Puts rectangles of the buffer (its own pixels, right and bottom
// exclusive) at their place in the window; a put of the whole buffer also
// makes the window's margins beside it black. The window system copies
// them later; on Wayland the buffer is the compositor's to read until the
// next OpenWindowPixels gives another.
void PutWindowPixels(const GfxRect* rects, int32_t count);
// Before drawing into the buffer again: waits until the window system has
// copied what was put (on X11 for a second at most), so that no frame is
// shown half drawn. Mostly that has long happened, and nothing waits.
void WaitWindowPixels();
void CloseWindowPixels();
