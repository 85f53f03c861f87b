// The picture the game draws and how it sits in a window: its size, the
// menu bar above the client area, the exact fraction that maps picture
// pixels onto window pixels at any window size, and the window sizes that
// follow from the picture's. No SDL here; the window,
// the graphics back end and the shell's drawing share it.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

// The picture: a menu bar above the client area, 640 by 480 picture
// pixels. Everything the game computes is in these pixels; only the
// picture on screen scales.
constexpr int32_t WindowWidth = 640;
constexpr int32_t WindowHeight = 480;
constexpr int32_t MenuBarHeight = 20;
constexpr int32_t ClientWidth = WindowWidth;
constexpr int32_t ClientHeight = WindowHeight - MenuBarHeight;
// The client area's top-left corner in the picture.
constexpr int32_t ClientLeft = 0;
constexpr int32_t ClientTop = MenuBarHeight;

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

// A picture pixel, or a position outside the picture.
struct PicturePoint {
    int32_t x;
    int32_t y;
};

// The picture pixel under the pointer. Window systems report the pointer in
// window units, and a window unitsWidth by unitsHeight units large may be
// drawn pixelsWidth by pixelsHeight pixels large (twice as many at a
// desktop scale of 2). The unit's centre goes to the pixel under it (units
// times pixels per unit), and that pixel through the picture's placement
// in the drawable, which is the placement the picture is drawn with. A
// window without a size in units or pixels counts them one to one.
PicturePoint PointerToPicture(int32_t unitsWidth, int32_t unitsHeight, int32_t pixelsWidth, int32_t pixelsHeight,
                              int32_t unitX, int32_t unitY);

// The window's size inside, and whether it fills its display or is
// maximised. The size is the one the window has, or had before it went
// fullscreen or was maximised: the size it comes back to.
struct WindowShape {
    int32_t width;
    int32_t height;
    bool fullscreen;
    bool maximised;
};

// The smallest window: the picture at its own size.
constexpr int32_t MinWindowWidth = WindowWidth;
constexpr int32_t MinWindowHeight = WindowHeight;

// The size a first start opens at on a display whose usable area is that
// large: the picture at the largest whole scale of at least 2 that fits in
// three quarters of the area's width and height, else at its own size.
WindowShape FirstWindowShape(int32_t usableWidth, int32_t usableHeight);
// The same on a display that has a scale of its own for programs that draw
// at the display's resolution (Windows' 150 % is 1.5): the picture at that
// scale when it is above 1 and the usable area holds it, else as above.
WindowShape FirstWindowShapeAt(int32_t usableWidth, int32_t usableHeight, double displayScale);
// The same on a desktop that draws everything at a whole scale (an X11
// desktop's Xft.dpi of 192 is 2): the picture at that scale when it fits
// in the usable area and covers at most three quarters of it, else at the
// largest smaller scale that does; at a desktop scale of 1 or less, as
// FirstWindowShape.
WindowShape FirstWindowShapeAtWholeScale(int32_t usableWidth, int32_t usableHeight, int32_t desktopScale);

// A kept shape on a display whose usable area is that large: a size that
// does not fit is shrunk to the largest that does, 4:3 where it was 4:3,
// and never below the smallest window. Fullscreen and maximised stay as
// they were. An area of no size leaves the shape alone.
WindowShape FitRestoredShape(const WindowShape& saved, int32_t usableWidth, int32_t usableHeight);
