// Where the shell's pieces lie in the picture: the menu bar's titles and
// their menus, and the About box's frame, caption and controls. The shell
// hands these places to the drawing in its views.
#pragma once

#include <cstdint>

#include "platform/picture.h"

// The menu bar and its menus. Titles lie side by side from the left; a
// menu drops below its title.
constexpr GfxRect MenuBarRect{0, 0, WindowWidth, MenuBarHeight};
constexpr int32_t MenuTitleCount = 3;
constexpr int32_t MenuDropWidth = 160;
constexpr int32_t MenuDropBorder = 3;
constexpr int32_t MenuItemHeight = 18;
constexpr int32_t MenuSeparatorHeight = 8;
constexpr int32_t MenuItemTextIndent = 17;  // from the item's left edge
constexpr int32_t MenuShortcutIndent = 12;  // a shortcut's right end from the item's right edge
constexpr int32_t MenuMaxItems = 6;
// The heights of a menu's items, top to bottom.
struct MenuItemHeights {
    int32_t count;
    int32_t of[MenuMaxItems];
};
GfxRect MenuTitleRect(int32_t title);
GfxRect MenuDropRect(int32_t title, const MenuItemHeights& heights);
GfxRect MenuItemRect(int32_t title, const MenuItemHeights& heights, int32_t item);

// The modal boxes: dialogs placed and sized in units of 2 pixels from the
// client area's top-left corner. The units measure a box's own client
// area, below its caption and inside its frame. The About box is 230 by
// 75 units at (22, 17); How to Play and Scores are larger boxes of the
// same make.
constexpr int32_t AboutUnit = 2;
constexpr int32_t AboutBorder = 3;
constexpr int32_t AboutCaptionHeight = 18;
struct BoxPlace {
    int32_t x, y, width, height;  // dialog units
};
constexpr BoxPlace AboutPlace{22, 17, 230, 75};
constexpr BoxPlace HowToPlayPlace{12, 6, 296, 206};
constexpr BoxPlace ScoresPlace{40, 16, 240, 152};
GfxRect BoxFrameRect(const BoxPlace& place);    // the whole box, caption included
GfxRect BoxCaptionRect(const BoxPlace& place);  // the blue caption bar
GfxRect BoxCloseBoxRect(const BoxPlace& place);
GfxRect BoxClientRect(const BoxPlace& place);   // width by height units below the caption
// A control's rectangle from its place and size in dialog units.
GfxRect BoxDialogRect(const BoxPlace& place, int32_t x, int32_t y, int32_t width, int32_t height);
// The About box's.
GfxRect AboutFrameRect();
GfxRect AboutCaptionRect();
GfxRect AboutCloseBoxRect();
GfxRect AboutClientRect();   // 460 by 150 below the caption
GfxRect AboutDialogRect(int32_t x, int32_t y, int32_t width, int32_t height);
