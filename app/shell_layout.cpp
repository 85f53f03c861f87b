// The shell's geometry: where the menu bar's titles and menus lie, and the
// About box's frame, caption and controls, in picture pixels.
#include "app/shell_layout.h"

namespace {

// The titles' left and right edges along the bar.
constexpr int32_t TitleEdges[MenuTitleCount + 1] = {2, 38, 78};

}  // namespace

GfxRect MenuTitleRect(int32_t title)
{
    // Neighbouring titles share an edge, which is why the table has one entry more than there are
    // titles: title 0 spans 2 to 38 and title 1 spans 38 to 78. Only these two indexes are valid.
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
