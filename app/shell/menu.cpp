// The menu bar's state machine. The bar behaves as players know it from
// classic desktop programs: Alt+letter opens a menu, F10 or a lone Alt
// selects the bar, the arrows move, Enter chooses, Escape steps back; a
// press on a title opens its menu and a release on an item chooses it.
#include "app/shell/menu.h"

#include "app/play/options.h"
#include "app/shell/shell_state.h"
#include "app/shell/shell_layout.h"
#include "platform/window/window.h"

namespace {

// A separator is an item without a label: a line between items, which
// the keys pass over and a click does not choose.
struct MenuItemDef {
    const char* label;
    const char* shortcut;
    int32_t command;
};

constexpr int32_t MaxMenuItems = MenuMaxItems;

struct MenuDef {
    const char* label;
    int32_t itemCount;
    MenuItemDef items[MaxMenuItems];
};

// The bar's geometry is in app/shell/shell_layout.h.
constexpr int32_t MenuCount = MenuTitleCount;

const MenuDef g_menus[MenuCount] = {
    {"&File",
     4,
     {{"&New Game", "F2", CommandNewGame},
      {"&Restart", "Ctrl+R", CommandRestart},
      {nullptr, nullptr, 0},
      {"E&xit", "Ctrl+Q", CommandExit}}},
    {"&Options",
     6,
     {{"&Normal Speed", nullptr, CommandSpeedNormal},
      {"&Fast Speed", nullptr, CommandSpeedFast},
      {"&Instant Speed", nullptr, CommandSpeedInstant},
      {nullptr, nullptr, 0},
      {"&Sound", "M", CommandSound},
      {"Show Frame &Rate", nullptr, CommandFrameRate}}},
    {"&Help",
     5,
     {{"&How to Play", "F1", CommandHowToPlay},
      {"H&int", "H", CommandHint},
      {"&Scores", nullptr, CommandScores},
      {nullptr, nullptr, 0},
      {"&About ...", nullptr, CommandAbout}}},
};

// The mark an item shows: a bullet on the speed in force, a check on each
// option that is on.
int32_t MarkOf(int32_t command)
{
    switch (command) {
    case CommandSpeedNormal:
        return g_options.speed == SpeedNormal ? UiMarkBullet : UiMarkNone;
    case CommandSpeedFast:
        return g_options.speed == SpeedFast ? UiMarkBullet : UiMarkNone;
    case CommandSpeedInstant:
        return g_options.speed == SpeedInstant ? UiMarkBullet : UiMarkNone;
    case CommandSound:
        return g_options.sound ? UiMarkCheck : UiMarkNone;
    case CommandFrameRate:
        return g_options.frameRate ? UiMarkCheck : UiMarkNone;
    default:
        return UiMarkNone;
    }
}

bool IsSeparator(int32_t menu, int32_t item)
{
    return g_menus[menu].items[item].label == nullptr;
}

GfxRect TitleRect(int32_t menu)
{
    return MenuTitleRect(menu);
}

MenuItemHeights Heights(int32_t menu)
{
    MenuItemHeights heights{g_menus[menu].itemCount, {}};
    for (int32_t item = 0; item < heights.count; ++item) {
        heights.of[item] = IsSeparator(menu, item) ? MenuSeparatorHeight : MenuItemHeight;
    }
    return heights;
}

GfxRect DropRect(int32_t menu)
{
    return MenuDropRect(menu, Heights(menu));
}

GfxRect ItemRect(int32_t menu, int32_t item)
{
    return MenuItemRect(menu, Heights(menu), item);
}

// The next item from item in steps of step (1 or -1) that is no separator.
int32_t Step(int32_t menu, int32_t item, int32_t step)
{
    const int32_t count = g_menus[menu].itemCount;
    int32_t next = item;
    do {
        next = ((next + step) % count + count) % count;
    } while (IsSeparator(menu, next) && next != item);
    return next;
}

// A title is hit across the bar's whole height, between its edges.
int32_t TitleAt(int32_t x, int32_t y)
{
    if (y < MenuBarRect.top || y >= MenuBarRect.bottom) {
        return -1;
    }
    for (int32_t menu = 0; menu < MenuCount; ++menu) {
        if (x >= TitleRect(menu).left && x < TitleRect(menu).right) {
            return menu;
        }
    }
    return -1;
}

int32_t ItemAt(int32_t menu, int32_t x, int32_t y)
{
    for (int32_t item = 0; item < g_menus[menu].itemCount; ++item) {
        if (UiContains(ItemRect(menu, item), x, y)) {
            return IsSeparator(menu, item) ? -1 : item;
        }
    }
    return -1;
}

int32_t TitleWithMnemonic(int32_t key)
{
    for (int32_t menu = 0; menu < MenuCount; ++menu) {
        if (MnemonicOf(g_menus[menu].label) == key) {
            return menu;
        }
    }
    return -1;
}

int32_t ItemWithMnemonic(int32_t menu, int32_t key)
{
    for (int32_t item = 0; item < g_menus[menu].itemCount; ++item) {
        if (!IsSeparator(menu, item) && MnemonicOf(g_menus[menu].items[item].label) == key) {
            return item;
        }
    }
    return -1;
}

bool IsLetter(int32_t key)
{
    return (key >= 'a' && key <= 'z') || (key >= '0' && key <= '9');
}

int32_t Wrap(int32_t value, int32_t count)
{
    return ((value % count) + count) % count;
}

bool SameState(const MenuBarState& a, const MenuBarState& b)
{
    return a.mode == b.mode && a.menu == b.menu && a.item == b.item;
}

MenuOutcome Finish(const MenuBarState& before, bool consumed, int32_t command)
{
    return MenuOutcome{consumed, !SameState(before, g_shell.menu), command};
}

void Close()
{
    g_shell.menu.mode = MenuClosed;
    g_shell.menu.menu = 0;
    g_shell.menu.item = -1;
    g_shell.menu.mouseDrag = false;
}

void Select(int32_t menu)
{
    g_shell.menu.mode = MenuSelected;
    g_shell.menu.menu = menu;
    g_shell.menu.item = -1;
}

void Drop(int32_t menu, int32_t item)
{
    g_shell.menu.mode = MenuDropped;
    g_shell.menu.menu = menu;
    g_shell.menu.item = item;
}

// Closes the bar and hands back the command of the item.
int32_t Choose(int32_t menu, int32_t item)
{
    const int32_t command = g_menus[menu].items[item].command;
    Close();
    return command;
}

}  // namespace

void ResetMenu()
{
    Close();
    g_shell.menu.altAlone = false;
}

bool MenuActive()
{
    return g_shell.menu.mode != MenuClosed;
}

int32_t MnemonicOf(const char* label)
{
    char shown[96];
    const int32_t at = UiShownLabel(label, shown, sizeof shown);
    if (at < 0) return 0;
    const char letter = shown[at];
    return (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 'a' : letter;
}

MenuOutcome MenuKeyDown(int32_t key, int32_t mods)
{
    const MenuBarState before = g_shell.menu;
    if (key == KeyAlt) {
        g_shell.menu.altAlone = !g_shell.menu.mouseDrag;
        return Finish(before, true, 0);
    }
    g_shell.menu.altAlone = false;
    const bool alt = (mods & ModAlt) != 0;
    const bool ctrl = (mods & ModCtrl) != 0;
    if (g_shell.menu.mode == MenuClosed) {
        if (key == KeyF10 && mods == 0) {
            Select(0);
            return Finish(before, true, 0);
        }
        if (!alt) {
            return Finish(before, false, 0);
        }
        // Keys with Alt belong to the bar, never to the game.
        const int32_t menu = ctrl ? -1 : TitleWithMnemonic(key);
        if (menu >= 0) {
            Drop(menu, 0);
        }
        return Finish(before, true, 0);
    }
    if (key == KeyF10) {
        Close();
        return Finish(before, true, 0);
    }
    if (g_shell.menu.mode == MenuSelected) {
        switch (key) {
        case KeyArrowLeft:
            Select(Wrap(g_shell.menu.menu - 1, MenuCount));
            break;
        case KeyArrowRight:
            Select(Wrap(g_shell.menu.menu + 1, MenuCount));
            break;
        case KeyArrowUp:
        case KeyArrowDown:
        case KeyReturn:
            Drop(g_shell.menu.menu, 0);
            break;
        case KeyEscape:
            Close();
            break;
        default:
            if (IsLetter(key) && TitleWithMnemonic(key) >= 0) {
                Drop(TitleWithMnemonic(key), 0);
            }
            break;
        }
        return Finish(before, true, 0);
    }
    // A menu is open.
    const int32_t menu = g_shell.menu.menu;
    switch (key) {
    case KeyArrowUp:
        g_shell.menu.item = Step(menu, g_shell.menu.item < 0 ? 0 : g_shell.menu.item, -1);
        break;
    case KeyArrowDown:
        g_shell.menu.item = g_shell.menu.item < 0 ? 0 : Step(menu, g_shell.menu.item, 1);
        break;
    case KeyArrowLeft:
        Drop(Wrap(g_shell.menu.menu - 1, MenuCount), 0);
        break;
    case KeyArrowRight:
        Drop(Wrap(g_shell.menu.menu + 1, MenuCount), 0);
        break;
    case KeyReturn:
        if (g_shell.menu.item >= 0) {
            const int32_t command = Choose(g_shell.menu.menu, g_shell.menu.item);
            return Finish(before, true, command);
        }
        Close();
        break;
    case KeyEscape:
        Select(g_shell.menu.menu);
        break;
    default:
        if (IsLetter(key)) {
            if (alt) {
                if (TitleWithMnemonic(key) >= 0) {
                    Drop(TitleWithMnemonic(key), 0);
                }
            } else {
                const int32_t item = ItemWithMnemonic(g_shell.menu.menu, key);
                if (item >= 0) {
                    const int32_t command = Choose(g_shell.menu.menu, item);
                    return Finish(before, true, command);
                }
            }
        }
        break;
    }
    return Finish(before, true, 0);
}

MenuOutcome MenuKeyUp(int32_t key)
{
    const MenuBarState before = g_shell.menu;
    if (key != KeyAlt) {
        return Finish(before, MenuActive(), 0);
    }
    // A lone Alt, pressed and released with nothing between, toggles the bar.
    if (g_shell.menu.altAlone) {
        g_shell.menu.altAlone = false;
        if (g_shell.menu.mode == MenuClosed) {
            Select(0);
        } else {
            Close();
        }
    }
    return Finish(before, true, 0);
}

MenuOutcome MenuPointerDown(int32_t x, int32_t y)
{
    const MenuBarState before = g_shell.menu;
    g_shell.menu.altAlone = false;
    const int32_t title = TitleAt(x, y);
    if (title >= 0) {
        if (g_shell.menu.mode == MenuDropped && g_shell.menu.menu == title) {
            Close();
            g_shell.menu.mouseDrag = true;  // its release is the bar's too
        } else {
            Drop(title, -1);
            g_shell.menu.mouseDrag = true;
        }
        return Finish(before, true, 0);
    }
    if (g_shell.menu.mode == MenuDropped && UiContains(DropRect(g_shell.menu.menu), x, y)) {
        g_shell.menu.item = ItemAt(g_shell.menu.menu, x, y);
        g_shell.menu.mouseDrag = true;
        return Finish(before, true, 0);
    }
    // A press anywhere else closes the bar and is used up by it. The empty
    // part of the bar is not the game's either.
    const bool consumed = MenuActive() || UiContains(MenuBarRect, x, y);
    Close();
    g_shell.menu.mouseDrag = consumed;
    return Finish(before, consumed, 0);
}

MenuOutcome MenuPointerUp(int32_t x, int32_t y)
{
    const MenuBarState before = g_shell.menu;
    const bool dragged = g_shell.menu.mouseDrag;
    g_shell.menu.mouseDrag = false;
    if (g_shell.menu.mode != MenuDropped) {
        return Finish(before, dragged || MenuActive(), 0);
    }
    const int32_t item = ItemAt(g_shell.menu.menu, x, y);
    if (item >= 0) {
        const int32_t command = Choose(g_shell.menu.menu, item);
        return Finish(before, true, command);
    }
    // A press on a title released elsewhere than on its menu or the bar
    // gives up; a plain click on a title leaves the menu open.
    if (dragged && TitleAt(x, y) < 0 && !UiContains(DropRect(g_shell.menu.menu), x, y)) {
        Close();
    }
    return Finish(before, true, 0);
}

MenuOutcome MenuPointerMove(int32_t x, int32_t y)
{
    const MenuBarState before = g_shell.menu;
    if (g_shell.menu.mode == MenuClosed) {
        return Finish(before, false, 0);
    }
    const int32_t title = TitleAt(x, y);
    if (g_shell.menu.mode == MenuSelected) {
        if (title >= 0) {
            Select(title);
        }
        return Finish(before, true, 0);
    }
    if (title >= 0) {
        if (title != g_shell.menu.menu) {
            Drop(title, -1);
        }
    } else if (UiContains(DropRect(g_shell.menu.menu), x, y)) {
        g_shell.menu.item = ItemAt(g_shell.menu.menu, x, y);
    } else {
        g_shell.menu.item = -1;
    }
    return Finish(before, true, 0);
}

MenuOutcome MenuFocusLost()
{
    const MenuBarState before = g_shell.menu;
    ResetMenu();
    return Finish(before, false, 0);
}

int32_t ShortcutCommand(int32_t key, int32_t mods)
{
    const bool ctrl = (mods & ModCtrl) != 0;
    if ((mods & ModAlt) != 0) return 0;
    if (key == KeyF2 && !ctrl) return CommandNewGame;
    if (key == KeyF1 && !ctrl) return CommandHowToPlay;
    if (key == 'h' && mods == 0) return CommandHint;
    if (key == 'm' && mods == 0) return CommandSound;
    if (!ctrl) return 0;
    switch (key) {
    case 'n':
        return CommandNewGame;
    case 'r':
        return CommandRestart;
    case 'q':
        return CommandExit;
    default:
        return 0;
    }
}

UiMenuView MenuView()
{
    UiMenuView view{};
    view.bar = MenuBarRect;
    view.itemTextIndent = MenuItemTextIndent;
    view.shortcutIndent = MenuShortcutIndent;
    view.titleCount = MenuCount;
    for (int32_t menu = 0; menu < MenuCount; ++menu) {
        view.titles[menu] = UiEntry{g_menus[menu].label, TitleRect(menu), nullptr, UiMarkNone};
    }
    view.hotTitle = g_shell.menu.mode == MenuClosed ? -1 : g_shell.menu.menu;
    view.hotLook = g_shell.menu.mode == MenuDropped ? UiTitleSunken : UiTitleRaised;
    view.dropped = g_shell.menu.mode == MenuDropped;
    view.hotItem = -1;
    if (view.dropped) {
        view.dropRect = DropRect(g_shell.menu.menu);
        view.itemCount = g_menus[g_shell.menu.menu].itemCount;
        for (int32_t item = 0; item < view.itemCount; ++item) {
            const MenuItemDef& def = g_menus[g_shell.menu.menu].items[item];
            view.items[item] =
                UiEntry{def.label, ItemRect(g_shell.menu.menu, item), def.shortcut, MarkOf(def.command)};
        }
        view.hotItem = g_shell.menu.item;
    }
    return view;
}
