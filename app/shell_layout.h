// Where the shell's pieces lie in the picture: the menu bar's titles and
// their menus, and the About box's frame, caption and controls. The shell
// hands these places to the drawing in its views.
#pragma once

#include <cstdint>

#include "platform/picture.h"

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
