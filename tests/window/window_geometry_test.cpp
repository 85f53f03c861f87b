// The window's geometry on scaled desktops: the pointer's picture pixel
// when the window's units and pixels differ, a kept size brought back onto
// a smaller display, the first window at an X11 desktop's scale, and that
// scale read from GDK_SCALE and Xft.dpi.
#include <gtest/gtest.h>

#include "platform/picture.h"
#include "platform/window/desktop_scale.h"

namespace {

// Cell 10 (row 1, column 1) begins at picture pixel (96, 132): the board's
// origin (32, 48) in the client area, which starts below the 20-row bar.
constexpr int32_t Cell10Left = 32 + 64;
constexpr int32_t Cell10Top = MenuBarHeight + 48 + 64;

TEST(PointerToPicture, UnitsTimesPixelsPerUnitThenThePicturesPlacement)
{
    struct Case {
        const char* what;
        int32_t unitsWidth, unitsHeight, pixelsWidth, pixelsHeight;
        int32_t unitX, unitY;
        int32_t x, y;
    } cases[] = {
        // A window of the picture's size at every desktop scale: one unit is
        // one picture pixel, however many window pixels it covers.
        {"1: cell 10's corner", 640, 480, 640, 480, Cell10Left, Cell10Top, Cell10Left, Cell10Top},
        {"1: just before it", 640, 480, 640, 480, Cell10Left - 1, Cell10Top - 1, Cell10Left - 1, Cell10Top - 1},
        {"2: cell 10's corner", 640, 480, 1280, 960, Cell10Left, Cell10Top, Cell10Left, Cell10Top},
        {"2: just before it", 640, 480, 1280, 960, Cell10Left - 1, Cell10Top - 1, Cell10Left - 1, Cell10Top - 1},
        {"2: the last pixel", 640, 480, 1280, 960, 639, 479, 639, 479},
        {"1.5: cell 10's corner", 640, 480, 960, 720, Cell10Left, Cell10Top, Cell10Left, Cell10Top},
        {"1.5: an odd unit", 640, 480, 960, 720, 1, 1, 1, 1},
        {"1.5: just before cell 10", 640, 480, 960, 720, Cell10Left - 1, Cell10Top - 1, Cell10Left - 1, Cell10Top - 1},
        // A larger window where a unit is a pixel: the picture at 2x.
        {"1 in a 1280x960 window", 1280, 960, 1280, 960, 2 * Cell10Left, 2 * Cell10Top, Cell10Left, Cell10Top},
        {"1 in a 1280x960 window, a pixel before", 1280, 960, 1280, 960, 2 * Cell10Left - 1, 2 * Cell10Top - 1,
         Cell10Left - 1, Cell10Top - 1},
        // Fullscreen on a 1920x1080 output: the picture at 2.25x, 240 pixels
        // of margin on either side. Cell 10 begins at pixel (456, 297).
        {"fullscreen at 1: cell 10", 1920, 1080, 1920, 1080, 456, 297, Cell10Left, Cell10Top},
        {"fullscreen at 1: a pixel before", 1920, 1080, 1920, 1080, 455, 296, Cell10Left - 1, Cell10Top - 1},
        {"fullscreen at 2: cell 10", 960, 540, 1920, 1080, 228, 148, Cell10Left, Cell10Top},
        {"fullscreen at 2: a unit before", 960, 540, 1920, 1080, 227, 147, Cell10Left - 1, Cell10Top - 1},
        {"fullscreen at 2: the left margin's last unit", 960, 540, 1920, 1080, 119, 0, -1, 0},
        {"fullscreen at 2: the picture's first unit", 960, 540, 1920, 1080, 120, 0, 0, 0},
        {"fullscreen at 2: its last unit", 960, 540, 1920, 1080, 839, 539, 639, 479},
        {"fullscreen at 2: the right margin", 960, 540, 1920, 1080, 840, 0, 640, 0},
        // At an output scale of 1.5 the window is drawn at 2x: 1280x720 units,
        // 2560x1440 pixels, the picture at 3x with 320 pixels of margin.
        {"fullscreen at 1.5: the left margin", 1280, 720, 2560, 1440, 159, 0, -1, 0},
        {"fullscreen at 1.5: the picture's first unit", 1280, 720, 2560, 1440, 160, 0, 0, 0},
        {"fullscreen at 1.5: cell 10", 1280, 720, 2560, 1440, 160 + 3 * Cell10Left / 2, 3 * Cell10Top / 2, Cell10Left,
         Cell10Top},
        // A window that has no size (yet) counts units as picture pixels.
        {"no size in units", 0, 0, 1280, 960, 100, 50, 100, 50},
        {"no size in pixels", 640, 480, 0, 0, 100, 50, 100, 50},
        {"no size, left of the window", 0, 0, 0, 0, -3, -1, -3, -1},
    };
    for (const Case& c : cases) {
        const PicturePoint p = PointerToPicture(c.unitsWidth, c.unitsHeight, c.pixelsWidth, c.pixelsHeight, c.unitX, c.unitY);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
}

// Every unit of a window drawn at 1.5 or 2 pixels a unit lands on the
// picture pixel whose pixels hold the unit's centre: none is skipped or
// doubled along a whole row.
TEST(PointerToPicture, EveryUnitOfAScaledWindowIsItsOwnPicturePixel)
{
    for (const int32_t pixels : {960, 1280}) {
        for (int32_t unit = 0; unit < 640; ++unit) {
            ASSERT_EQ(PointerToPicture(640, 480, pixels, pixels * 3 / 4, unit, 0).x, unit) << pixels;
        }
    }
}

TEST(RestoredShape, ShrunkToTheUsableAreaWhereItDoesNotFit)
{
    struct Case {
        const char* what;
        WindowShape saved;
        int32_t usableWidth, usableHeight;
        WindowShape restored;
    } cases[] = {
        {"a smaller screen: the largest 4:3 that fits", {2560, 1920, false, false}, 1920, 1080, {1440, 1080, false, false}},
        {"a 2560x1440 screen", {2560, 1920, false, false}, 2560, 1440, {1920, 1440, false, false}},
        {"a screen of 1366x768", {1600, 1200, false, false}, 1366, 768, {1024, 768, false, false}},
        {"the same screen", {1920, 1440, false, false}, 1920, 1440, {1920, 1440, false, false}},
        {"a larger screen", {1280, 960, false, false}, 3840, 2160, {1280, 960, false, false}},
        {"maximised, its size to come back to shrunk", {1280, 960, false, true}, 1024, 768, {1024, 768, false, true}},
        {"maximised on a larger screen", {1280, 960, false, true}, 2560, 1440, {1280, 960, false, true}},
        {"fullscreen stays fullscreen", {2560, 1920, true, false}, 1920, 1080, {1440, 1080, true, false}},
        {"not 4:3, too wide", {2000, 1000, false, false}, 1920, 1080, {1920, 1000, false, false}},
        {"not 4:3, too tall", {1000, 2000, false, false}, 1920, 1080, {1000, 1080, false, false}},
        {"a screen below the smallest window", {1280, 960, false, false}, 600, 400, {640, 480, false, false}},
        {"no usable area known", {2560, 1920, false, false}, 0, 0, {2560, 1920, false, false}},
    };
    for (const Case& c : cases) {
        const WindowShape r = FitRestoredShape(c.saved, c.usableWidth, c.usableHeight);
        EXPECT_EQ(r.width, c.restored.width) << c.what;
        EXPECT_EQ(r.height, c.restored.height) << c.what;
        EXPECT_EQ(r.fullscreen, c.restored.fullscreen) << c.what;
        EXPECT_EQ(r.maximised, c.restored.maximised) << c.what;
    }
}

TEST(FirstWindow, AtTheDesktopsScaleWhereItFitsInThreeQuartersOfTheArea)
{
    struct Case {
        int32_t usableWidth, usableHeight, desktopScale;
        int32_t width, height;
    } cases[] = {
        {1920, 1080, 2, 1280, 960},  // within the screen and 59 % of its area
        {1920, 1032, 2, 1280, 960},  // a panel below
        {2560, 1440, 2, 1280, 960},
        {3840, 2160, 2, 1280, 960},  // the desktop's scale, not the largest that fits
        {3840, 2160, 3, 1920, 1440},
        {1920, 1200, 3, 1280, 960},  // 3x is taller than the screen: 2x
        {1366, 768, 2, 640, 480},    // 2x is taller than the screen
        {1300, 970, 2, 640, 480},    // 2x fits, but covers 97 % of it
        {1920, 1080, 1, 640, 480},   // scale 1: the rule of a plain desktop
        {2560, 1440, 1, 1280, 960},
        {0, 0, 2, 640, 480},
    };
    for (const Case& c : cases) {
        const WindowShape shape = FirstWindowShapeAtWholeScale(c.usableWidth, c.usableHeight, c.desktopScale);
        EXPECT_EQ(shape.width, c.width) << c.usableWidth << "x" << c.usableHeight << " at " << c.desktopScale;
        EXPECT_EQ(shape.height, c.height) << c.usableWidth << "x" << c.usableHeight << " at " << c.desktopScale;
        EXPECT_FALSE(shape.fullscreen);
        EXPECT_FALSE(shape.maximised);
    }
}

TEST(DesktopScale, GdkScaleElseXftDpiOver96)
{
    struct Case {
        const char* gdkScale;
        const char* resources;
        int32_t scale;
    } cases[] = {
        {nullptr, "Xft.dpi:\t192\n", 2},
        {nullptr, "Xft.antialias:\t1\nXft.dpi:\t96\nXft.hinting:\t1\n", 1},
        {nullptr, "Xft.dpi:\t288.0", 3},
        {nullptr, "Xft.dpi:\t144\n", 1},  // 1.5: the lower whole scale
        {nullptr, "Xft.dpi:\t72\n", 1},
        {nullptr, "Xft.dpi:\tlarge\n", 1},
        {nullptr, "Xcursor.size:\t48\n", 1},
        {nullptr, "", 1},
        {nullptr, nullptr, 1},
        {"2", "Xft.dpi:\t96\n", 2},  // GDK_SCALE wins
        {"1", "Xft.dpi:\t192\n", 1},
        {"", "Xft.dpi:\t192\n", 2},  // set but empty: as unset
        {"2x", "Xft.dpi:\t192\n", 2},  // not a whole number: Xft.dpi
        {"0", "Xft.dpi:\t96\n", 1},
        {"1000", nullptr, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopScale(c.gdkScale, c.resources), c.scale)
            << (c.gdkScale ? c.gdkScale : "(unset)") << " / " << (c.resources ? c.resources : "(none)");
    }
}

}  // namespace
