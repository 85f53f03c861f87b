// The menu bar's state machine, fed key and pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/menu.h"
#include "app/play/options.h"
#include "app/shell/shell_state.h"
#include "app/shell/shell_layout.h"
#include "platform/window/window.h"

namespace {

// One step of a session with the bar: a key down or up (with modifiers),
// or a pointer press, release or move at window pixels.
struct Step {
    char kind;  // 'd' key down, 'u' key up, 'k' key down and up, 'P' press, 'R' release, 'M' move
    int32_t key;
    int32_t mods;
    int32_t x, y;
};

Step Down(int32_t key, int32_t mods = 0) { return Step{'d', key, mods, 0, 0}; }
Step Up(int32_t key) { return Step{'u', key, 0, 0, 0}; }
Step Tap(int32_t key, int32_t mods = 0) { return Step{'k', key, mods, 0, 0}; }
Step Press(int32_t x, int32_t y) { return Step{'P', 0, 0, x, y}; }
Step Release(int32_t x, int32_t y) { return Step{'R', 0, 0, x, y}; }
Step Move(int32_t x, int32_t y) { return Step{'M', 0, 0, x, y}; }

struct Result {
    int32_t mode;
    int32_t menu;
    int32_t item;
    int32_t command;   // the last command chosen, 0 for none
    bool allConsumed;  // every key press and pointer step was taken by the bar
};

Result RunSession(const std::vector<Step>& steps)
{
    ResetShell();
    Result result{0, 0, 0, 0, true};
    auto note = [&result](const MenuOutcome& outcome) {
        if (outcome.command != 0) result.command = outcome.command;
        result.allConsumed = result.allConsumed && outcome.consumed;
    };
    // The game has no use for key releases, so whose they are is not noted.
    auto noteUp = [&result](const MenuOutcome& outcome) {
        if (outcome.command != 0) result.command = outcome.command;
    };
    for (const Step& step : steps) {
        switch (step.kind) {
        case 'd': note(MenuKeyDown(step.key, step.mods)); break;
        case 'u': noteUp(MenuKeyUp(step.key)); break;
        case 'k':
            note(MenuKeyDown(step.key, step.mods));
            noteUp(MenuKeyUp(step.key));
            break;
        case 'P': note(MenuPointerDown(step.x, step.y)); break;
        case 'R': note(MenuPointerUp(step.x, step.y)); break;
        case 'M': note(MenuPointerMove(step.x, step.y)); break;
        }
    }
    result.mode = g_shell.menu.mode;
    result.menu = g_shell.menu.menu;
    result.item = g_shell.menu.item;
    return result;
}

void ExpectSession(const char* name, const std::vector<Step>& steps, const Result& expected)
{
    const Result got = RunSession(steps);
    EXPECT_EQ(got.mode, expected.mode) << name;
    EXPECT_EQ(got.menu, expected.menu) << name;
    EXPECT_EQ(got.item, expected.item) << name;
    EXPECT_EQ(got.command, expected.command) << name;
    EXPECT_EQ(got.allConsumed, expected.allConsumed) << name;
}

// Window pixels on the titles and on the first item of each menu.
constexpr int32_t FileX = 15, OptionsX = 65, HelpX = 115, TitleY = 10;
constexpr int32_t FileItemX = 30, OptionsItemX = 80, HelpItemX = 130, ItemY = 30;
constexpr int32_t OptionsMenu = 1, HelpMenu = 2;

}  // namespace

TEST(MenuBar, KeyboardSessions)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Result expected;
    } cases[] = {
        {"Alt+F opens File on its item", {Down(KeyAlt), Tap('f', ModAlt), Up(KeyAlt)},
         {MenuDropped, 0, 0, 0, true}},
        {"Alt+H opens Help", {Down(KeyAlt), Tap('h', ModAlt), Up(KeyAlt)}, {MenuDropped, HelpMenu, 0, 0, true}},
        {"Alt+O opens Options", {Down(KeyAlt), Tap('o', ModAlt), Up(KeyAlt)}, {MenuDropped, OptionsMenu, 0, 0, true}},
        {"Alt+O then I chooses Instant", {Tap('o', ModAlt), Tap('i')}, {MenuClosed, 0, -1, CommandSpeedInstant, true}},
        {"Options' letters: n, f, i, s, r", {Tap('o', ModAlt), Tap('r')}, {MenuClosed, 0, -1, CommandFrameRate, true}},
        {"Options' s is Sound", {Tap('o', ModAlt), Tap('s')}, {MenuClosed, 0, -1, CommandSound, true}},
        {"Options' f is Fast", {Tap('o', ModAlt), Tap('f')}, {MenuClosed, 0, -1, CommandSpeedFast, true}},
        {"Options' n is Normal", {Tap('o', ModAlt), Tap('n')}, {MenuClosed, 0, -1, CommandSpeedNormal, true}},
        {"Down in Options passes over the separator to Sound",
         {Tap('o', ModAlt), Tap(KeyArrowDown), Tap(KeyArrowDown), Tap(KeyArrowDown), Tap(KeyReturn)},
         {MenuClosed, 0, -1, CommandSound, true}},
        {"Alt+H then I chooses Hint", {Tap('h', ModAlt), Tap('i')}, {MenuClosed, 0, -1, CommandHint, true}},
        {"Alt+F then X chooses Exit", {Tap('f', ModAlt), Tap('x')}, {MenuClosed, 0, -1, CommandExit, true}},
        {"Alt+H then A chooses About", {Tap('h', ModAlt), Tap('a')}, {MenuClosed, 0, -1, CommandAbout, true}},
        {"a letter of no item does nothing", {Tap('h', ModAlt), Tap('x')}, {MenuDropped, HelpMenu, 0, 0, true}},
        {"Alt with a letter of no title opens nothing", {Tap('q', ModAlt)}, {MenuClosed, 0, -1, 0, true}},
        {"a lone Alt selects the bar", {Tap(KeyAlt)}, {MenuSelected, 0, -1, 0, true}},
        {"a second lone Alt leaves it", {Tap(KeyAlt), Tap(KeyAlt)}, {MenuClosed, 0, -1, 0, true}},
        {"F10 selects the bar", {Tap(KeyF10)}, {MenuSelected, 0, -1, 0, true}},
        {"F10 again leaves it", {Tap(KeyF10), Tap(KeyF10)}, {MenuClosed, 0, -1, 0, true}},
        {"Right moves along the bar", {Tap(KeyF10), Tap(KeyArrowRight)}, {MenuSelected, 1, -1, 0, true}},
        {"Left wraps around", {Tap(KeyF10), Tap(KeyArrowLeft)}, {MenuSelected, HelpMenu, -1, 0, true}},
        {"Down opens the selected menu", {Tap(KeyF10), Tap(KeyArrowRight), Tap(KeyArrowDown)},
         {MenuDropped, 1, 0, 0, true}},
        {"Enter opens the selected menu", {Tap(KeyF10), Tap(KeyReturn)}, {MenuDropped, 0, 0, 0, true}},
        {"Enter on an item chooses it", {Tap(KeyF10), Tap(KeyReturn), Tap(KeyReturn)},
         {MenuClosed, 0, -1, CommandNewGame, true}},
        {"Down passes over the separator", {Tap('f', ModAlt), Tap(KeyArrowDown), Tap(KeyArrowDown)},
         {MenuDropped, 0, 3, 0, true}},
        {"Up from the first item wraps to Exit", {Tap('f', ModAlt), Tap(KeyArrowUp), Tap(KeyReturn)},
         {MenuClosed, 0, -1, CommandExit, true}},
        {"Up from Exit passes over the separator to Restart", {Tap('f', ModAlt), Tap(KeyArrowUp), Tap(KeyArrowUp), Tap(KeyReturn)},
         {MenuClosed, 0, -1, CommandRestart, true}},
        {"File's letters: n, r, x", {Tap('f', ModAlt), Tap('r')}, {MenuClosed, 0, -1, CommandRestart, true}},
        {"Help's letters: h, i, s, a", {Tap('h', ModAlt), Tap('s')}, {MenuClosed, 0, -1, CommandScores, true}},
        {"a title's letter opens it from the selected bar", {Tap(KeyF10), Tap('h')},
         {MenuDropped, HelpMenu, 0, 0, true}},
        {"Right in an open menu opens the next", {Tap('f', ModAlt), Tap(KeyArrowRight)},
         {MenuDropped, 1, 0, 0, true}},
        {"Left, Enter: How to Play from File", {Tap('f', ModAlt), Tap(KeyArrowLeft), Tap(KeyReturn)},
         {MenuClosed, 0, -1, CommandHowToPlay, true}},
        {"Escape in an open menu goes back to the bar", {Tap('h', ModAlt), Tap(KeyEscape)},
         {MenuSelected, HelpMenu, -1, 0, true}},
        {"a second Escape leaves the bar", {Tap('h', ModAlt), Tap(KeyEscape), Tap(KeyEscape)},
         {MenuClosed, 0, -1, 0, true}},
        {"Alt pressed with a letter is no lone Alt",
         {Down(KeyAlt), Tap('q', ModAlt), Up(KeyAlt)}, {MenuClosed, 0, -1, 0, true}},
        {"a lone Alt closes an open menu", {Tap('f', ModAlt), Tap(KeyAlt)}, {MenuClosed, 0, -1, 0, true}},
        {"Alt+H in an open File menu opens Help", {Tap('f', ModAlt), Tap('h', ModAlt)},
         {MenuDropped, HelpMenu, 0, 0, true}},
        {"Escape with the bar unused is not the bar's", {Tap(KeyEscape)}, {MenuClosed, 0, -1, 0, false}},
        {"a plain letter with the bar unused is not the bar's", {Tap('f')}, {MenuClosed, 0, -1, 0, false}},
        {"Ctrl+Alt+F opens nothing", {Tap('f', ModAlt | ModCtrl)}, {MenuClosed, 0, -1, 0, true}},
    };
    for (const Case& c : cases) ExpectSession(c.name, c.steps, c.expected);
    ResetShell();
}

TEST(MenuBar, ShortcutsOfTheItems)
{
    struct Case {
        int32_t key;
        int32_t mods;
        int32_t command;
    };
    const Case cases[] = {
        {KeyF2, 0, CommandNewGame},       {'n', ModCtrl, CommandNewGame},   {'r', ModCtrl, CommandRestart},
        {'q', ModCtrl, CommandExit},      {KeyF1, 0, CommandHowToPlay},     {'h', 0, CommandHint},
        {'h', ModCtrl, 0},                {'h', ModAlt, 0},                 {'m', 0, CommandSound},
        {'m', ModCtrl, 0},                {'m', ModAlt, 0},
        {'n', 0, 0},                      {'q', ModAlt | ModCtrl, 0},       {KeyF2, ModAlt, 0},
        {'x', ModCtrl, 0},                {KeyF1, ModCtrl, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortcutCommand(c.key, c.mods), c.command) << c.key << " " << c.mods;
    }
    ResetShell();
    MenuKeyDown('f', ModAlt);
    const UiMenuView view = MenuView();
    EXPECT_STREQ(view.items[0].label, "&New Game");
    EXPECT_STREQ(view.items[0].shortcut, "F2");
    EXPECT_STREQ(view.items[1].shortcut, "Ctrl+R");
    EXPECT_STREQ(view.items[3].label, "E&xit");
    EXPECT_STREQ(view.items[3].shortcut, "Ctrl+Q");
    ResetShell();
}

TEST(MenuBar, PointerSessions)
{
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Result expected;
    } cases[] = {
        {"a click on a title opens its menu with no item lit",
         {Press(FileX, TitleY), Release(FileX, TitleY)}, {MenuDropped, 0, -1, 0, true}},
        {"a second click on it closes it",
         {Press(FileX, TitleY), Release(FileX, TitleY), Press(FileX, TitleY), Release(FileX, TitleY)},
         {MenuClosed, 0, -1, 0, true}},
        {"a click on an item chooses it",
         {Press(HelpX, TitleY), Release(HelpX, TitleY), Press(HelpItemX, ItemY), Release(HelpItemX, ItemY)},
         {MenuClosed, 0, -1, CommandHowToPlay, true}},
        {"press on a title, release on its item", {Press(FileX, TitleY), Move(FileItemX, ItemY),
                                                   Release(FileItemX, ItemY)},
         {MenuClosed, 0, -1, CommandNewGame, true}},
        {"a click on the separator chooses nothing",
         {Press(FileX, TitleY), Release(FileX, TitleY), Press(FileItemX, 63), Release(FileItemX, 63)},
         {MenuDropped, 0, -1, 0, true}},
        {"a click on the last item below it",
         {Press(HelpX, TitleY), Release(HelpX, TitleY), Press(HelpItemX, 95), Release(HelpItemX, 95)},
         {MenuClosed, 0, -1, CommandAbout, true}},
        {"a click on Options' first item chooses Normal",
         {Press(OptionsX, TitleY), Release(OptionsX, TitleY), Press(OptionsItemX, ItemY),
          Release(OptionsItemX, ItemY)},
         {MenuClosed, 0, -1, CommandSpeedNormal, true}},
        {"press on a title, release far away gives up",
         {Press(FileX, TitleY), Move(400, 300), Release(400, 300)}, {MenuClosed, 0, -1, 0, true}},
        {"moving over the other title opens its menu",
         {Press(FileX, TitleY), Release(FileX, TitleY), Move(HelpX, TitleY)}, {MenuDropped, HelpMenu, -1, 0, true}},
        {"moving over an item lights it",
         {Press(FileX, TitleY), Release(FileX, TitleY), Move(FileItemX, ItemY)}, {MenuDropped, 0, 0, 0, true}},
        {"a press elsewhere closes the menu and is the bar's",
         {Press(FileX, TitleY), Release(FileX, TitleY), Press(400, 300)}, {MenuClosed, 0, -1, 0, true}},
        {"a press on the bar's empty part", {Press(400, TitleY)}, {MenuClosed, 0, -1, 0, true}},
        {"a press on the client area with the bar unused", {Press(400, 300)}, {MenuClosed, 0, -1, 0, false}},
        // A window larger than the picture has margins around it, which lie
        // outside the picture's pixels and so outside the bar.
        {"a press in the margin above a title", {Press(FileX, -1)}, {MenuClosed, 0, -1, 0, false}},
        {"a press in the margin left of the bar", {Press(-1, TitleY)}, {MenuClosed, 0, -1, 0, false}},
        {"a press in the margin right of the bar", {Press(640, TitleY)}, {MenuClosed, 0, -1, 0, false}},
        {"a move with the bar unused", {Move(FileX, TitleY)}, {MenuClosed, 0, -1, 0, false}},
        {"a move over a title of the selected bar lights it",
         {Tap(KeyF10), Move(HelpX, TitleY)}, {MenuSelected, HelpMenu, -1, 0, true}},
        {"the item's letter after a click on its title",
         {Press(HelpX, TitleY), Release(HelpX, TitleY), Tap('a')}, {MenuClosed, 0, -1, CommandAbout, true}},
    };
    for (const Case& c : cases) ExpectSession(c.name, c.steps, c.expected);
    ResetShell();
}

TEST(MenuBar, LabelsAndTheirMnemonics)
{
    EXPECT_EQ(MnemonicOf("&File"), 'f');
    EXPECT_EQ(MnemonicOf("E&xit"), 'x');
    EXPECT_EQ(MnemonicOf("&Help"), 'h');
    EXPECT_EQ(MnemonicOf("&About ..."), 'a');
    EXPECT_EQ(MnemonicOf("Fish && chips"), 0);
    EXPECT_EQ(MnemonicOf("plain"), 0);
    ResetShell();
    MenuKeyDown('h', ModAlt);
    const UiMenuView view = MenuView();
    ASSERT_EQ(view.titleCount, 3);
    EXPECT_STREQ(view.titles[0].label, "&File");
    EXPECT_STREQ(view.titles[1].label, "&Options");
    EXPECT_STREQ(view.titles[2].label, "&Help");
    EXPECT_TRUE(view.dropped);
    EXPECT_EQ(view.hotTitle, HelpMenu);
    EXPECT_EQ(view.hotLook, UiTitleSunken);
    ASSERT_EQ(view.itemCount, 5);
    EXPECT_STREQ(view.items[0].label, "&How to Play");
    EXPECT_STREQ(view.items[0].shortcut, "F1");
    EXPECT_STREQ(view.items[1].label, "H&int");
    EXPECT_STREQ(view.items[1].shortcut, "H");
    EXPECT_STREQ(view.items[2].label, "&Scores");
    EXPECT_EQ(view.items[3].label, nullptr) << "a separator";
    EXPECT_STREQ(view.items[4].label, "&About ...");
    EXPECT_EQ(view.items[3].rect.bottom - view.items[3].rect.top, MenuSeparatorHeight);
    EXPECT_EQ(view.items[4].rect.top, view.items[3].rect.bottom);
    EXPECT_EQ(view.hotItem, 0);
    // The open menu hangs below its title, inside the window.
    EXPECT_EQ(view.dropRect.left, view.titles[HelpMenu].rect.left);
    EXPECT_EQ(view.dropRect.top, MenuBarHeight);
    EXPECT_LE(view.dropRect.right, WindowWidth);
    ResetShell();
}

// The Options menu's marks follow the options: a bullet on the speed in
// force, a check on Sound and on Show Frame Rate while they are on.
TEST(MenuBar, OptionsMarksFollowTheOptions)
{
    const Options kept = g_options;
    struct Case {
        const char* what;
        Options options;
        int32_t marks[6];  // Normal, Fast, Instant, the separator, Sound, Show Frame Rate
    } cases[] = {
        {"the defaults", {SpeedNormal, true, true}, {UiMarkBullet, 0, 0, 0, UiMarkCheck, UiMarkCheck}},
        {"fast and silent", {SpeedFast, false, true}, {0, UiMarkBullet, 0, 0, 0, UiMarkCheck}},
        {"instant, no frame rate", {SpeedInstant, true, false}, {0, 0, UiMarkBullet, 0, UiMarkCheck, 0}},
    };
    for (const Case& c : cases) {
        g_options = c.options;
        ResetShell();
        MenuKeyDown('o', ModAlt);
        const UiMenuView view = MenuView();
        ASSERT_EQ(view.itemCount, 6) << c.what;
        EXPECT_STREQ(view.items[4].shortcut, "M") << c.what;
        for (int32_t item = 0; item < 6; ++item) {
            EXPECT_EQ(view.items[item].mark, c.marks[item]) << c.what << ", item " << item;
        }
    }
    // The titles and the menus keep their marks to themselves.
    EXPECT_EQ(MenuView().titles[OptionsMenu].mark, UiMarkNone);
    g_options = kept;
    ResetShell();
}

// No two titles share a mnemonic, nor two items of one menu, so that every
// letter chooses one thing wherever the bar stands.
TEST(MenuBar, MnemonicsNeverClash)
{
    ResetShell();
    const UiMenuView bar = MenuView();
    std::vector<int32_t> titles;
    for (int32_t menu = 0; menu < bar.titleCount; ++menu) {
        const int32_t letter = MnemonicOf(bar.titles[menu].label);
        ASSERT_NE(letter, 0) << bar.titles[menu].label;
        EXPECT_EQ(std::count(titles.begin(), titles.end(), letter), 0) << bar.titles[menu].label;
        titles.push_back(letter);
    }
    for (const int32_t title : titles) {
        ResetShell();
        MenuKeyDown(title, ModAlt);
        const UiMenuView view = MenuView();
        std::vector<int32_t> items;
        for (int32_t item = 0; item < view.itemCount; ++item) {
            if (view.items[item].label == nullptr) continue;
            const int32_t letter = MnemonicOf(view.items[item].label);
            ASSERT_NE(letter, 0) << view.items[item].label;
            EXPECT_EQ(std::count(items.begin(), items.end(), letter), 0) << view.items[item].label;
            items.push_back(letter);
        }
    }
    ResetShell();
}
