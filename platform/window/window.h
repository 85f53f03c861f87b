// The game window and its events as the game needs them, the millisecond
// clock and waiting. No SDL type shows here; platform/window_sdl.cpp holds
// the SDL side.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

struct GfxWindow;

// The picture the game draws: a menu bar above the client area, 640 by 480
// picture pixels. Everything the game computes is in these pixels; only
// the picture on screen scales.
constexpr int32_t WindowWidth = 640;
constexpr int32_t WindowHeight = 480;
constexpr int32_t MenuBarHeight = 20;
constexpr int32_t ClientWidth = WindowWidth;
constexpr int32_t ClientHeight = WindowHeight - MenuBarHeight;
// The client area's top-left corner in the picture.
constexpr int32_t ClientLeft = 0;
constexpr int32_t ClientTop = MenuBarHeight;

// The menu bar and its menus. Titles lie side by side from the left; a
// menu drops below its title.
constexpr GfxRect MenuBarRect{0, 0, WindowWidth, MenuBarHeight};
constexpr int32_t MenuTitleCount = 2;
constexpr int32_t MenuDropWidth = 124;
constexpr int32_t MenuDropBorder = 3;
constexpr int32_t MenuItemHeight = 18;
constexpr int32_t MenuItemTextIndent = 17;  // from the item's left edge
GfxRect MenuTitleRect(int32_t title);
GfxRect MenuDropRect(int32_t title, int32_t itemCount);
GfxRect MenuItemRect(int32_t title, int32_t itemCount, int32_t item);

// The About box: a dialog of 230 by 75 units at (22, 17) of the client
// area, one unit being 2 pixels. The units measure the box's own client
// area, below its caption and inside its frame.
constexpr int32_t AboutUnit = 2;
constexpr int32_t AboutBorder = 3;
constexpr int32_t AboutCaptionHeight = 18;
GfxRect AboutFrameRect();    // the whole box, caption included
GfxRect AboutCaptionRect();  // the blue caption bar
GfxRect AboutCloseBoxRect();
GfxRect AboutClientRect();   // 460 by 150 below the caption
// A control's rectangle from its place and size in dialog units.
GfxRect AboutDialogRect(int32_t x, int32_t y, int32_t width, int32_t height);

// Where the picture lies in a window and at what size: scaled by
// scaleNum / scaleDen, its top-left corner at (left, top) in window pixels.
// An exact fraction, so that picture and window pixels map onto each other
// without rounding drift.
struct PicturePlacement {
    int32_t left;
    int32_t top;
    int32_t width;   // the picture's size in window pixels
    int32_t height;
    int32_t scaleNum;
    int32_t scaleDen;
};

// The picture in a window of that size: scale s = min(width / 640,
// height / 480), centred, the rest black margins.
PicturePlacement PlacePicture(int32_t windowWidth, int32_t windowHeight);
// The picture at a whole scale, from the window's top-left corner.
PicturePlacement PlacePictureAt(int32_t scale);
double PictureScale(const PicturePlacement& placement);

// Picture pixel of a window pixel: floor((x - left) / s), the same for y.
// Positions in the margins come out outside 0..639 by 0..479.
int32_t PictureX(const PicturePlacement& placement, int32_t windowX);
int32_t PictureY(const PicturePlacement& placement, int32_t windowY);
// The window pixel where picture pixel x (or y) begins: the first window
// pixel that PictureX maps onto it. An edge between picture pixels maps to
// an edge between window pixels, so what is drawn for a picture pixel
// covers exactly the window pixels that map back onto it.
int32_t WindowX(const PicturePlacement& placement, int32_t pictureX);
int32_t WindowY(const PicturePlacement& placement, int32_t pictureY);
// A picture rectangle's window pixels (right and bottom exclusive).
GfxRect WindowRect(const PicturePlacement& placement, const GfxRect& picture);

// Key codes: letters and digits are their lower-case ASCII codes.
constexpr int32_t KeyUnknown = 0;
constexpr int32_t KeyReturn = 13;
constexpr int32_t KeyEscape = 27;
constexpr int32_t KeySpace = 32;
constexpr int32_t KeyTab = 9;
constexpr int32_t KeyAlt = 0x1001;
constexpr int32_t KeyF4 = 0x1004;
constexpr int32_t KeyF10 = 0x100A;
constexpr int32_t KeyF11 = 0x100B;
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

// The window's size inside, and whether it fills its display. The size is
// the one the window has, or had before it went fullscreen.
struct WindowShape {
    int32_t width;
    int32_t height;
    bool fullscreen;
};

// The smallest window: the picture at its own size.
constexpr int32_t MinWindowWidth = WindowWidth;
constexpr int32_t MinWindowHeight = WindowHeight;

// The size a first start opens at on a display whose usable area is that
// large: the picture at the largest whole scale of at least 2 that fits in
// three quarters of the area's width and height, else at its own size.
WindowShape FirstWindowShape(int32_t usableWidth, int32_t usableHeight);

// Opens the video system and the game window, shown, resizable down to the
// picture's own size, with the shape asked for (null: FirstWindowShape of
// the display). Null on failure, with WindowLastError() saying why in one
// line.
GfxWindow* OpenGameWindow(const WindowShape* shape);
// The window's shape now; the start's shape when it is not open.
WindowShape GameWindowShape();
// Into or out of fullscreen on the window's display (the desktop's own
// mode, no mode change); out of it, the window takes the size it had.
void ToggleFullscreen();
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
