// The shell's geometry from platform/window.h: where the menu bar's titles
// and menus lie, and how the picture sits in a window of any size. No SDL
// here; the window layer, the graphics back end and the shell share it.
#include "platform/window/window.h"

namespace {

// The titles' left and right edges along the bar.
constexpr int32_t TitleEdges[MenuTitleCount + 1] = {2, 38, 78};

// Division rounding towards minus infinity, for positions left of or
// above the picture.
int64_t FloorDiv(int64_t a, int64_t b)
{
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t CeilDiv(int64_t a, int64_t b)
{
    return -FloorDiv(-a, b);
}

int32_t ToPicture(const PicturePlacement& p, int32_t offset)
{
    return static_cast<int32_t>(FloorDiv(static_cast<int64_t>(offset) * p.scaleDen, p.scaleNum));
}

int32_t ToWindow(const PicturePlacement& p, int32_t picture)
{
    return static_cast<int32_t>(CeilDiv(static_cast<int64_t>(picture) * p.scaleNum, p.scaleDen));
}

}  // namespace

GfxRect MenuTitleRect(int32_t title)
{
    return GfxRect{TitleEdges[title], 1, TitleEdges[title + 1], MenuBarHeight - 1};
}

GfxRect MenuDropRect(int32_t title, int32_t itemCount)
{
    const int32_t left = TitleEdges[title];
    return GfxRect{left, MenuBarHeight, left + MenuDropWidth,
                   MenuBarHeight + 2 * MenuDropBorder + MenuItemHeight * itemCount};
}

GfxRect MenuItemRect(int32_t title, int32_t itemCount, int32_t item)
{
    const GfxRect drop = MenuDropRect(title, itemCount);
    const int32_t top = drop.top + MenuDropBorder + MenuItemHeight * item;
    return GfxRect{drop.left + MenuDropBorder, top, drop.right - MenuDropBorder, top + MenuItemHeight};
}

namespace {

constexpr int32_t AboutLeft = ClientLeft + 22 * AboutUnit;
constexpr int32_t AboutTop = ClientTop + 17 * AboutUnit;
constexpr int32_t AboutInnerLeft = AboutLeft + AboutBorder;
constexpr int32_t AboutInnerTop = AboutTop + AboutBorder + AboutCaptionHeight + 1;
constexpr int32_t AboutInnerWidth = 230 * AboutUnit;
constexpr int32_t AboutInnerHeight = 75 * AboutUnit;

}  // namespace

GfxRect AboutFrameRect()
{
    return GfxRect{AboutLeft, AboutTop, AboutInnerLeft + AboutInnerWidth + AboutBorder,
                   AboutInnerTop + AboutInnerHeight + AboutBorder};
}

GfxRect AboutCaptionRect()
{
    const GfxRect frame = AboutFrameRect();
    return GfxRect{frame.left + AboutBorder, frame.top + AboutBorder, frame.right - AboutBorder,
                   frame.top + AboutBorder + AboutCaptionHeight};
}

GfxRect AboutCloseBoxRect()
{
    const GfxRect caption = AboutCaptionRect();
    return GfxRect{caption.right - 2 - 16, caption.top + 2, caption.right - 2, caption.top + 16};
}

GfxRect AboutClientRect()
{
    return GfxRect{AboutInnerLeft, AboutInnerTop, AboutInnerLeft + AboutInnerWidth, AboutInnerTop + AboutInnerHeight};
}

GfxRect AboutDialogRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return GfxRect{AboutInnerLeft + x * AboutUnit, AboutInnerTop + y * AboutUnit,
                   AboutInnerLeft + (x + width) * AboutUnit, AboutInnerTop + (y + height) * AboutUnit};
}

PicturePlacement PlacePicture(int32_t windowWidth, int32_t windowHeight)
{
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
        p.scaleNum = windowHeight;
        p.scaleDen = WindowHeight;
    }
    p.width = ToWindow(p, WindowWidth);
    p.height = ToWindow(p, WindowHeight);
    p.left = (windowWidth - p.width) / 2;
    p.top = (windowHeight - p.height) / 2;
    return p;
}

WindowShape FirstWindowShape(int32_t usableWidth, int32_t usableHeight)
{
    int32_t scale = 1;
    for (int32_t s = 2; 4 * WindowWidth * s <= 3 * usableWidth && 4 * WindowHeight * s <= 3 * usableHeight; ++s) {
        scale = s;
    }
    return WindowShape{WindowWidth * scale, WindowHeight * scale, false};
}

PicturePlacement PlacePictureAt(int32_t scale)
{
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
    return GfxRect{WindowX(placement, picture.left), WindowY(placement, picture.top),
                   WindowX(placement, picture.right), WindowY(placement, picture.bottom)};
}
