// The shell's geometry: where the menu bar's titles and menus lie, and the
// modal boxes' frames, captions and controls, in picture pixels.
#include "app/shell/shell_layout.h"

namespace {

// The titles' left and right edges along the bar.
constexpr int32_t TitleEdges[MenuTitleCount + 1] = {2, 38, 97, 137};

}  // namespace

GfxRect MenuTitleRect(int32_t title)
{
    return GfxRect{TitleEdges[title], 1, TitleEdges[title + 1], MenuBarHeight - 1};
}

GfxRect MenuDropRect(int32_t title, const MenuItemHeights& heights)
{
    const int32_t left = TitleEdges[title];
    int32_t height = 2 * MenuDropBorder;
    for (int32_t item = 0; item < heights.count; ++item) height += heights.of[item];
    return GfxRect{left, MenuBarHeight, left + MenuDropWidth, MenuBarHeight + height};
}

GfxRect MenuItemRect(int32_t title, const MenuItemHeights& heights, int32_t item)
{
    const GfxRect drop = MenuDropRect(title, heights);
    int32_t top = drop.top + MenuDropBorder;
    for (int32_t above = 0; above < item; ++above) top += heights.of[above];
    return GfxRect{drop.left + MenuDropBorder, top, drop.right - MenuDropBorder, top + heights.of[item]};
}

GfxRect BoxFrameRect(const BoxPlace& place)
{
    const int32_t left = ClientLeft + place.x * AboutUnit;
    const int32_t top = ClientTop + place.y * AboutUnit;
    return GfxRect{left, top, left + 2 * AboutBorder + place.width * AboutUnit,
                   top + 2 * AboutBorder + AboutCaptionHeight + 1 + place.height * AboutUnit};
}

GfxRect BoxCaptionRect(const BoxPlace& place)
{
    const GfxRect frame = BoxFrameRect(place);
    return GfxRect{frame.left + AboutBorder, frame.top + AboutBorder, frame.right - AboutBorder,
                   frame.top + AboutBorder + AboutCaptionHeight};
}

GfxRect BoxCloseBoxRect(const BoxPlace& place)
{
    const GfxRect caption = BoxCaptionRect(place);
    return GfxRect{caption.right - 2 - 16, caption.top + 2, caption.right - 2, caption.top + 16};
}

GfxRect BoxClientRect(const BoxPlace& place)
{
    return BoxDialogRect(place, 0, 0, place.width, place.height);
}

GfxRect BoxDialogRect(const BoxPlace& place, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const GfxRect frame = BoxFrameRect(place);
    const int32_t left = frame.left + AboutBorder;
    const int32_t top = frame.top + AboutBorder + AboutCaptionHeight + 1;
    return GfxRect{left + x * AboutUnit, top + y * AboutUnit, left + (x + width) * AboutUnit,
                   top + (y + height) * AboutUnit};
}

GfxRect AboutFrameRect()
{
    return BoxFrameRect(AboutPlace);
}

GfxRect AboutCaptionRect()
{
    return BoxCaptionRect(AboutPlace);
}

GfxRect AboutCloseBoxRect()
{
    return BoxCloseBoxRect(AboutPlace);
}

GfxRect AboutClientRect()
{
    return BoxClientRect(AboutPlace);
}

GfxRect AboutDialogRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return BoxDialogRect(AboutPlace, x, y, width, height);
}
