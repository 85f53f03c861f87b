// How the picture sits in a window of any size, in exact fractions. No SDL
// here; the window, the graphics back end and the shell's drawing share it.
#include "platform/picture.h"

namespace {

// Division rounding towards minus infinity, for positions left of or
// above the picture.
int64_t FloorDiv(int64_t a, int64_t b)
{
    // C++ division truncates towards zero, so a quotient that is negative and inexact is one too
    // high: -1 / 2 gives 0 with a remainder, and the correction makes it -1.
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    // Negating on both sides turns the floor into a ceiling: for 5 / 2, FloorDiv(-5, 2) is -3, so
    // the result is 3.
    return -FloorDiv(-a, b);
}

int32_t ToPicture(const PicturePlacement& p, int32_t offset)
{
    return static_cast<int32_t>(FloorDiv(static_cast<int64_t>(offset) * p.scaleDen, p.scaleNum));
}

int32_t ToWindow(const PicturePlacement& p, int32_t picture)
{
    // Rounding up here is what pairs with the floor in ToPicture. At scale 3/2, picture pixel 1
    // begins at ceil(1.5) = 2; window pixel 2 maps back to floor(4/3) = 1, while window pixel 1
    // still gives 0.
    return static_cast<int32_t>(CeilDiv(static_cast<int64_t>(picture) * p.scaleNum, p.scaleDen));
}

}  // namespace

PicturePlacement PlacePicture(int32_t windowWidth, int32_t windowHeight)
{
    // The scale starts as 1/1 so that a window without a size still yields a placement that can be
    // divided by.
    PicturePlacement p{0, 0, 0, 0, 1, 1};
    if (windowWidth < 1 || windowHeight < 1) {
        p.width = WindowWidth;
        p.height = WindowHeight;
        return p;
    }
    // The smaller of the two ratios, kept as a fraction.
    if (static_cast<int64_t>(windowWidth) * WindowHeight <= static_cast<int64_t>(windowHeight) * WindowWidth) {
        p.scaleNum = windowWidth;
        p.scaleDen = WindowWidth;
    } else {
        // Height is the tighter side here. A 1000 by 600 window gets 600/480, so the picture is
        // 800 by 600 with margins of 100 left and right.
        p.scaleNum = windowHeight;
        p.scaleDen = WindowHeight;
    }
    p.width = ToWindow(p, WindowWidth);
    p.height = ToWindow(p, WindowHeight);
    // Neither margin is negative, since the chosen ratio fits both sides and rounding up cannot
    // pass a whole window size. An odd spare pixel goes to the right or bottom.
    p.left = (windowWidth - p.width) / 2;
    p.top = (windowHeight - p.height) / 2;
    return p;
}

PicturePlacement PlacePictureAt(int32_t scale)
{
    // The scale becomes the divisor in PictureX and PictureY, so it must not be 0.
    return PicturePlacement{0, 0, WindowWidth * scale, WindowHeight * scale, scale, 1};
}

double PictureScale(const PicturePlacement& placement)
{
    return static_cast<double>(placement.scaleNum) / placement.scaleDen;
}

int32_t PictureX(const PicturePlacement& placement, int32_t windowX)
{
    return ToPicture(placement, windowX - placement.left);
}

int32_t PictureY(const PicturePlacement& placement, int32_t windowY)
{
    return ToPicture(placement, windowY - placement.top);
}

int32_t WindowX(const PicturePlacement& placement, int32_t pictureX)
{
    return placement.left + ToWindow(placement, pictureX);
}

int32_t WindowY(const PicturePlacement& placement, int32_t pictureY)
{
    return placement.top + ToWindow(placement, pictureY);
}

GfxRect WindowRect(const PicturePlacement& placement, const GfxRect& picture)
{
    // Right and bottom go through the same mapping as left and top, so rectangles that share an
    // edge in the picture share it in the window, without gap or overlap.
    return GfxRect{WindowX(placement, picture.left), WindowY(placement, picture.top),
                   WindowX(placement, picture.right), WindowY(placement, picture.bottom)};
}

WindowShape FirstWindowShapeAt(int32_t usableWidth, int32_t usableHeight, double displayScale)
{
    // The range also turns away NaN and keeps the products small enough for the casts. Sizes round
    // to the nearest pixel: 1.5 gives 960 by 720.
    if (displayScale > 1.0 && displayScale <= 16.0) {
        const auto width = static_cast<int32_t>(WindowWidth * displayScale + 0.5);
        const auto height = static_cast<int32_t>(WindowHeight * displayScale + 0.5);
        if (width <= usableWidth && height <= usableHeight) return WindowShape{width, height, false, false};
    }
    return FirstWindowShape(usableWidth, usableHeight);
}

WindowShape FirstWindowShapeAtWholeScale(int32_t usableWidth, int32_t usableHeight, int32_t desktopScale)
{
    if (desktopScale <= 1) return FirstWindowShape(usableWidth, usableHeight);
    int32_t scale = desktopScale;
    // Scale 1 is never tested; it is what remains when nothing larger fits. The three quarters
    // apply to area, not to each side: on 1920 by 1080, scale 2 passes here, though
    // FirstWindowShape would choose 1.
    for (; scale > 1; --scale) {
        const int64_t width = static_cast<int64_t>(WindowWidth) * scale;
        const int64_t height = static_cast<int64_t>(WindowHeight) * scale;
        if (width <= usableWidth && height <= usableHeight &&
            4 * width * height <= 3 * static_cast<int64_t>(usableWidth) * usableHeight) {
            break;
        }
    }
    return WindowShape{WindowWidth * scale, WindowHeight * scale, false, false};
}

WindowShape FitRestoredShape(const WindowShape& saved, int32_t usableWidth, int32_t usableHeight)
{
    WindowShape shape = saved;
    if (usableWidth < 1 || usableHeight < 1 || (saved.width <= usableWidth && saved.height <= usableHeight)) {
        return shape;
    }
    if (static_cast<int64_t>(saved.width) * 3 == static_cast<int64_t>(saved.height) * 4) {
        // The largest whole k for which 4k by 3k fits: 1600 by 1200 on a 1366 by 768 area gives
        // min(341, 256) = 256, so 1024 by 768.
        const int32_t k = usableWidth / 4 < usableHeight / 3 ? usableWidth / 4 : usableHeight / 3;
        shape.width = 4 * k;
        shape.height = 3 * k;
    } else {
        if (shape.width > usableWidth) shape.width = usableWidth;
        if (shape.height > usableHeight) shape.height = usableHeight;
    }
    // The minimum comes last and so wins over a smaller usable area. It keeps 4:3, because 4k and
    // 3k drop below 640 and 480 at the same k.
    if (shape.width < MinWindowWidth) shape.width = MinWindowWidth;
    if (shape.height < MinWindowHeight) shape.height = MinWindowHeight;
    return shape;
}

PicturePoint PointerToPicture(int32_t unitsWidth, int32_t unitsHeight, int32_t pixelsWidth, int32_t pixelsHeight,
                              int32_t unitX, int32_t unitY)
{
    if (unitsWidth < 1 || unitsHeight < 1 || pixelsWidth < 1 || pixelsHeight < 1) {
        // The picture at its own size, one pixel a unit.
        const PicturePlacement placement = PlacePicture(0, 0);
        return PicturePoint{PictureX(placement, unitX), PictureY(placement, unitY)};
    }
    // The unit's centre, (2u + 1) / 2, in pixels: (2u + 1) * pixels / (2 * units).
    const int64_t pixelX = FloorDiv((2 * static_cast<int64_t>(unitX) + 1) * pixelsWidth, 2 * static_cast<int64_t>(unitsWidth));
    // With 480 units drawn as 960 pixels, unit 10 gives 21 * 960 / 960 = 21. The floor keeps unit
    // -1 at pixel -1, outside the window.
    const int64_t pixelY = FloorDiv((2 * static_cast<int64_t>(unitY) + 1) * pixelsHeight, 2 * static_cast<int64_t>(unitsHeight));
    const PicturePlacement placement = PlacePicture(pixelsWidth, pixelsHeight);
    return PicturePoint{PictureX(placement, static_cast<int32_t>(pixelX)), PictureY(placement, static_cast<int32_t>(pixelY))};
}

WindowShape FirstWindowShape(int32_t usableWidth, int32_t usableHeight)
{
    int32_t scale = 1;
    // Both products grow with s, so the first failure ends the search and the last success is the
    // largest. On 2560 by 1440, 2 passes and 3 fails on height (5760 > 4320).
    for (int32_t s = 2; 4 * WindowWidth * s <= 3 * usableWidth && 4 * WindowHeight * s <= 3 * usableHeight; ++s) {
        scale = s;
    }
    return WindowShape{WindowWidth * scale, WindowHeight * scale, false, false};
}
