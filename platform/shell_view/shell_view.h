// The menu bar, its open menu and the modal boxes as pictures: app/ says what
// they show and where in plain views, platform/shell_view/ draws them over
// the game's frame on every present. No SDL type shows here.
#pragma once

#include <cstdint>

#include "platform/graphics.h"

constexpr int32_t UiMaxEntries = 6;

// Whether the window pixel (x, y) lies in the rectangle (right and bottom
// exclusive).
inline bool UiContains(const GfxRect& rect, int32_t x, int32_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A label as it is shown: without the '&' that marks its mnemonic letter,
// and "&&" as one '&'. Writes the shown text into shown, cut to fit size
// bytes and zero-terminated, and returns the mnemonic letter's place in
// it; -1 when the label marks none. The first marked letter counts.
inline int32_t UiShownLabel(const char* label, char* shown, int32_t size)
{
    int32_t length = 0;
    int32_t mnemonicAt = -1;
    for (const char* c = label; *c != '\0' && length < size - 1; ++c) {
        if (*c == '&' && c[1] != '\0') {
            ++c;
            if (*c != '&' && mnemonicAt < 0) {
                mnemonicAt = length;
            }
        }
        shown[length++] = *c;
    }
    shown[length] = '\0';
    return mnemonicAt;
}

// The mark drawn before an item's label: none, a check mark (an option that
// is on) or a bullet (the one chosen of a group).
constexpr int32_t UiMarkNone = 0;
constexpr int32_t UiMarkCheck = 1;
constexpr int32_t UiMarkBullet = 2;

// A title of the menu bar or an item of a menu. The label marks its
// mnemonic letter with a preceding '&', which is drawn underlined; an item
// without a label is a separator line. An item's shortcut, if any, is
// drawn at its right, its mark at its left.
struct UiEntry {
    const char* label;
    GfxRect rect;  // window pixels; right and bottom are exclusive
    const char* shortcut;
    int32_t mark;
};

// How the highlighted title looks.
constexpr int32_t UiTitleRaised = 1;  // the bar is selected from the keyboard
constexpr int32_t UiTitleSunken = 2;  // its menu is open

struct UiMenuView {
    GfxRect bar;            // the whole menu bar
    int32_t itemTextIndent;  // an item's label from the item's left edge
    int32_t shortcutIndent;  // an item's shortcut's right end from the item's right edge
    int32_t titleCount;
    UiEntry titles[UiMaxEntries];
    int32_t hotTitle;  // -1: none
    int32_t hotLook;
    bool dropped;      // a menu is open below hotTitle
    GfxRect dropRect;
    int32_t itemCount;
    UiEntry items[UiMaxEntries];
    int32_t hotItem;  // -1: none
};

// The most text lines a box shows.
constexpr int32_t UiMaxBoxLines = 48;

// A modal box in the classic style: the About box, and How to Play and
// Scores made the same way (a box without an icon has an empty icon
// rectangle). Its lines hold no '&'.
struct UiAboutView {
    bool open;
    GfxRect frame;     // the whole box, caption included
    GfxRect client;    // the box's own client area inside the frame, below the caption
    GfxRect caption;   // the blue caption bar
    GfxRect closeBox;  // the close box in the caption
    GfxRect icon;      // where the icon is drawn
    GfxRect okButton;
    int32_t lineCount;
    GfxRect textLines[UiMaxBoxLines];
    const char* title;
    const char* lines[UiMaxBoxLines];
    const char* okLabel;
    bool okPressed;     // drawn pushed in
    bool closePressed;  // drawn pushed in
};

// The hint over the board: a frame in each of the two cells of a swap, or
// a short line in a box when there is no swap to show. Places in picture
// pixels.
struct UiHintView {
    int32_t cellCount;  // 0 or 2
    GfxRect cells[2];
    const char* line;   // null: no box
    GfxRect lineBox;
};

// Loads the interface font (a sans-serif face the font lookup finds, one with
// Hangul for the About text where there is one) and the About icon and
// hooks the drawing in after the game's frame. False on failure, with
// UiLastError() saying why in one line.
bool UiStart(GfxDevice* device);
void UiStop();
const char* UiLastError();
// After UiStart: what the player misses, a line each, the lines after the
// first starting "tolvane: warning: " (no font with
// Hangul), empty when nothing is missing.
const char* UiWarning();

void UiShowMenu(const UiMenuView& view);
void UiShowAbout(const UiAboutView& view);
void UiShowHint(const UiHintView& view);
// Draws the last game frame again with the menu bar and the About box and
// presents it, for the times when no tick runs.
void UiRedraw();
// How many frames have really been presented so far.
int64_t UiPresentedFrames();
