// The picture in a window of any size: the scale and margins, window pixels
// mapped back to picture pixels, and drawing and input agreeing at every
// scale on which pixels show which picture pixel.
#include <gtest/gtest.h>

#include "platform/shell_view/shell_view.h"
#include "platform/window/window.h"

namespace {

struct Placed {
    int32_t windowWidth, windowHeight;
    int32_t left, top, width, height;
    double scale;
};

TEST(PicturePlacement, ScaleIsTheSmallerRatioAndThePictureIsCentred)
{
    const Placed cases[] = {
        {640, 480, 0, 0, 640, 480, 1.0},
        {1280, 960, 0, 0, 1280, 960, 2.0},
        {1920, 1080, 240, 0, 1440, 1080, 2.25},   // a 16:9 screen: margins left and right
        {1440, 1200, 0, 60, 1440, 1080, 2.25},    // a tall window: margins above and below
        {1920, 1440, 0, 0, 1920, 1440, 3.0},
        {2001, 1440, 40, 0, 1920, 1440, 3.0},     // an odd margin: the extra pixel on the right
        {1000, 700, 33, 0, 934, 700, 700.0 / 480},  // a scale that is no short decimal
    };
    for (const Placed& c : cases) {
        const PicturePlacement p = PlacePicture(c.windowWidth, c.windowHeight);
        SCOPED_TRACE(testing::Message() << c.windowWidth << "x" << c.windowHeight);
        EXPECT_EQ(p.left, c.left);
        EXPECT_EQ(p.top, c.top);
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        EXPECT_DOUBLE_EQ(PictureScale(p), c.scale);
    }
}

// Where a window pixel lands: picture pixel x, and the client area's y
// (picture y less the menu bar). The board's cells begin at client (32, 48)
// and are 64 pixels square, so the rows of cell row 1 are client y 112 to
// 175 and its columns of column 1 client x 96 to 159.
struct Mapped {
    const char* what;
    int32_t windowWidth, windowHeight;
    int32_t x, y;
    int32_t pictureX, clientY;
};

TEST(PicturePlacement, WindowPixelsMapToThePicturePixelTheyShow)
{
    const Mapped cases[] = {
        {"1x: the identity", 640, 480, 96, 132, 96, 112},
        {"1x: the menu bar's last row", 640, 480, 5, 19, 5, -1},
        {"2x: first row of cell row 1", 1280, 960, 192, 264, 96, 112},
        {"2x: the row above it, cell row 0", 1280, 960, 192, 263, 96, 111},
        {"2x: last row of cell row 1", 1280, 960, 319, 391, 159, 175},
        {"2x: the row below it", 1280, 960, 320, 392, 160, 176},
        {"2x: the menu bar's first row", 1280, 960, 0, 0, 0, -20},
        {"2x: the menu bar's last row", 1280, 960, 1279, 39, 639, -1},
        {"2x: the client area's first row", 1280, 960, 0, 40, 0, 0},
        {"2.25x: first row of cell row 1", 1920, 1080, 240 + 216, 297, 96, 112},
        {"2.25x: the row above it", 1920, 1080, 240 + 216, 296, 96, 111},
        {"2.25x: last row of cell row 1", 1920, 1080, 240 + 359, 440, 159, 175},
        {"2.25x: the row below it", 1920, 1080, 240 + 360, 441, 160, 176},
        {"2.25x: the picture's last pixel", 1920, 1080, 1679, 1079, 639, 459},
        {"2.25x: left margin", 1920, 1080, 239, 500, -1, 202},
        {"2.25x: right margin", 1920, 1080, 1680, 500, 640, 202},
        {"2.25x: far left", 1920, 1080, 0, 0, -107, -20},
        {"2.25x tall: top margin beside the menu bar", 1440, 1200, 100, 59, 44, -21},
        {"2.25x tall: the menu bar's first row", 1440, 1200, 100, 60, 44, -20},
        {"2.25x tall: bottom margin", 1440, 1200, 100, 1140, 44, 460},
        {"3x: first row of cell row 1", 1920, 1440, 288, 396, 96, 112},
        {"3x: the row above it", 1920, 1440, 288, 395, 96, 111},
        {"3x: last row of cell row 1", 1920, 1440, 479, 587, 159, 175},
        {"3x: the row below it", 1920, 1440, 480, 588, 160, 176},
        {"3x: the menu bar's last row", 1920, 1440, 10, 59, 3, -1},
        {"3x with margins: left margin", 2001, 1440, 39, 700, -1, 213},
        {"3x with margins: right margin", 2001, 1440, 1960, 700, 640, 213},
    };
    for (const Mapped& c : cases) {
        const PicturePlacement p = PlacePicture(c.windowWidth, c.windowHeight);
        EXPECT_EQ(PictureX(p, c.x), c.pictureX) << c.what;
        EXPECT_EQ(PictureY(p, c.y) - MenuBarHeight, c.clientY) << c.what;
    }
}

// What is drawn for a picture pixel covers exactly the window pixels that
// map back onto it: a click on any pixel of a drawn cell picks that cell.
TEST(PicturePlacement, DrawnRectanglesCoverExactlyThePixelsThatMapBackIntoThem)
{
    const int32_t sizes[][2] = {{640, 480}, {1280, 960}, {1920, 1080}, {1440, 1200}, {1000, 700}, {2001, 1440}};
    for (const auto& size : sizes) {
        const PicturePlacement p = PlacePicture(size[0], size[1]);
        SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1]);
        // The whole picture, and every cell of the board's row 1 and column 1.
        const GfxRect whole = WindowRect(p, GfxRect{0, 0, WindowWidth, WindowHeight});
        EXPECT_EQ(whole.left, p.left);
        EXPECT_EQ(whole.right - whole.left, p.width);
        EXPECT_EQ(whole.bottom - whole.top, p.height);
        for (int32_t cell = 0; cell < 9; ++cell) {
            const GfxRect picture{32 + 64 * cell, MenuBarHeight + 112, 32 + 64 * cell + 64, MenuBarHeight + 176};
            const GfxRect drawn = WindowRect(p, picture);
            for (int32_t x = drawn.left - 1; x <= drawn.right; ++x) {
                const bool inside = UiContains(picture, PictureX(p, x), picture.top);
                ASSERT_EQ(inside, x >= drawn.left && x < drawn.right) << "x " << x << " cell " << cell;
            }
            for (int32_t y = drawn.top - 1; y <= drawn.bottom; ++y) {
                const bool inside = UiContains(picture, picture.left, PictureY(p, y));
                ASSERT_EQ(inside, y >= drawn.top && y < drawn.bottom) << "y " << y << " cell " << cell;
            }
        }
    }
}

TEST(PicturePlacement, WholeScalesStartAtTheCorner)
{
    for (int32_t scale = 1; scale <= 4; ++scale) {
        const PicturePlacement p = PlacePictureAt(scale);
        EXPECT_EQ(p.width, 640 * scale);
        EXPECT_EQ(p.height, 480 * scale);
        EXPECT_EQ(WindowY(p, MenuBarHeight), 20 * scale);
        EXPECT_EQ(PictureX(p, 640 * scale - 1), 639);
    }
}

// The display's own scale (Windows' 125 %, 150 %, 200 %) sizes the first
// window when the usable area holds it; at 100 %, or when it does not fit,
// the whole-scale rule stands.
TEST(FirstWindow, FollowsTheDisplaysOwnScale)
{
    const struct {
        int32_t usableWidth, usableHeight;
        double scale;
        int32_t width, height;
    } cases[] = {
        {1920, 1040, 1.5, 960, 720},
        {1920, 1040, 1.25, 800, 600},
        {3840, 2100, 2.0, 1280, 960},
        {2560, 1400, 1.75, 1120, 840},
        {3840, 2100, 1.0, 1920, 1440},  // 100 %: the whole-scale rule's 3x
        {1280, 680, 1.5, 640, 480},     // 720 rows do not fit in 680
        {1366, 728, 1.0, 640, 480},
    };
    for (const auto& c : cases) {
        const WindowShape shape = FirstWindowShapeAt(c.usableWidth, c.usableHeight, c.scale);
        EXPECT_EQ(shape.width, c.width) << c.usableWidth << "x" << c.usableHeight << " at " << c.scale;
        EXPECT_EQ(shape.height, c.height) << c.usableWidth << "x" << c.usableHeight << " at " << c.scale;
        EXPECT_FALSE(shape.fullscreen);
    }
}

}  // namespace
