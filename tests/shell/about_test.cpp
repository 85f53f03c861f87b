// The About box's answers to keys and clicks, and its layout.
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/about.h"
#include "app/shell/how_to_play.h"
#include "app/shell/shell_state.h"
#include "app/shell/shell_layout.h"
#include "platform/window/window.h"

namespace {

WindowEvent Key(int32_t key, int32_t mods = 0)
{
    return WindowEvent{WindowEventKind::KeyDown, 0, 0, key, mods, false};
}

WindowEvent Pointer(WindowEventKind kind, int32_t x, int32_t y)
{
    return WindowEvent{kind, x, y, KeyUnknown, 0, false};
}

int32_t MidX(const GfxRect& r) { return (r.left + r.right) / 2; }
int32_t MidY(const GfxRect& r) { return (r.top + r.bottom) / 2; }

void ExpectRect(const GfxRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom, const char* what)
{
    EXPECT_EQ(r.left, left) << what;
    EXPECT_EQ(r.top, top) << what;
    EXPECT_EQ(r.right, right) << what;
    EXPECT_EQ(r.bottom, bottom) << what;
}

}  // namespace

// Window pixels, the menu bar's 20 rows above the game's client area. The
// dialog's 230 by 75 units at two pixels a unit are the box's own client
// area, below its caption; the frame's top-left corner is the dialog's
// place, (22, 17) units from the game's client area.
TEST(AboutBox, LayoutIsTheDialogAtTwoPixelsAUnit)
{
    OpenAboutBox();
    const UiAboutView view = AboutView();
    ExpectRect(view.frame, 44, 54, 510, 229, "frame: 3-pixel border, caption, client area");
    ExpectRect(view.caption, 47, 57, 507, 75, "caption");
    ExpectRect(view.client, 47, 76, 507, 226, "client area, 460 by 150");
    ExpectRect(view.closeBox, 489, 59, 505, 73, "close box");
    ExpectRect(view.icon, 75, 94, 107, 126, "icon at (14, 9) units, 32 pixels");
    ExpectRect(view.textLines[0], 145, 96, 383, 112, "first line at (49, 10) units, 119 by 8");
    ExpectRect(view.textLines[1], 145, 116, 383, 132, "second line at (49, 20) units");
    ExpectRect(view.okButton, 437, 88, 497, 110, "OK at (195, 6) units, 30 by 11");
    EXPECT_STREQ(view.title, "About");
    EXPECT_STREQ(view.lines[0], "희망의 세계 Tolvane (V 0.2)");
    EXPECT_STREQ(view.okLabel, "OK");
}

// How to Play shows every line of its source, in order, each inside the
// box's client area and above OK: a line added to the source that no
// longer fits shows here rather than drawn over the button.
TEST(AboutBox, HowToPlayShowsEveryLineInsideTheBox)
{
    OpenBox(BoxHowToPlay);
    const UiAboutView view = AboutView();
    EXPECT_STREQ(view.title, "How to Play");
    ASSERT_EQ(view.lineCount, HowToPlayLineCount);
    for (int32_t i = 0; i < view.lineCount; ++i) {
        SCOPED_TRACE(HowToPlayLines[i]);
        EXPECT_STREQ(view.lines[i], HowToPlayLines[i]);
        const GfxRect& line = view.textLines[i];
        EXPECT_GE(line.left, view.client.left);
        EXPECT_LE(line.right, view.client.right);
        EXPECT_GE(line.top, view.client.top);
        EXPECT_LE(line.bottom, view.okButton.top);
    }
    AboutHandleEvent(Key(KeyEscape));
}

TEST(AboutBox, WhatClosesItAndHow)
{
    OpenAboutBox();
    const UiAboutView view = AboutView();
    const GfxRect ok = view.okButton;
    const GfxRect close = view.closeBox;
    struct Case {
        const char* name;
        std::vector<WindowEvent> events;
        int32_t result;  // of the last event; 0 = still open
    } cases[] = {
        {"Enter", {Key(KeyReturn)}, IdOk},
        {"Space on the focused OK", {Key(KeySpace)}, IdOk},
        {"Escape", {Key(KeyEscape)}, IdCancel},
        {"Alt+F4", {Key(KeyF4, ModAlt)}, IdCancel},
        {"the window's close box", {WindowEvent{WindowEventKind::Quit, 0, 0, 0, 0, false}}, IdCancel},
        {"another key", {Key('q')}, 0},
        {"F4 without Alt", {Key(KeyF4)}, 0},
        {"a click on OK",
         {Pointer(WindowEventKind::ButtonDown, MidX(ok), MidY(ok)),
          Pointer(WindowEventKind::ButtonUp, MidX(ok), MidY(ok))},
         IdOk},
        {"a press on OK released beside it",
         {Pointer(WindowEventKind::ButtonDown, MidX(ok), MidY(ok)),
          Pointer(WindowEventKind::PointerMove, ok.left - 5, MidY(ok)),
          Pointer(WindowEventKind::ButtonUp, ok.left - 5, MidY(ok))},
         0},
        {"a press beside OK released on it",
         {Pointer(WindowEventKind::ButtonDown, ok.left - 5, MidY(ok)),
          Pointer(WindowEventKind::ButtonUp, MidX(ok), MidY(ok))},
         0},
        {"a click on the close box",
         {Pointer(WindowEventKind::ButtonDown, MidX(close), MidY(close)),
          Pointer(WindowEventKind::ButtonUp, MidX(close), MidY(close))},
         IdCancel},
        {"a click on the board behind the box",
         {Pointer(WindowEventKind::ButtonDown, 600, 400), Pointer(WindowEventKind::ButtonUp, 600, 400)}, 0},
    };
    for (const Case& c : cases) {
        OpenAboutBox();
        int32_t result = 0;
        for (const WindowEvent& event : c.events) {
            ASSERT_EQ(result, 0) << c.name << ": closed early";
            result = AboutHandleEvent(event);
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(g_shell.about.open, c.result == 0) << c.name;
    }
}

TEST(AboutBox, OkLooksPushedOnlyWhileArmedAndUnderThePointer)
{
    OpenAboutBox();
    const GfxRect ok = AboutView().okButton;
    AboutHandleEvent(Pointer(WindowEventKind::ButtonDown, MidX(ok), MidY(ok)));
    EXPECT_TRUE(AboutView().okPressed);
    AboutHandleEvent(Pointer(WindowEventKind::PointerMove, ok.right + 3, MidY(ok)));
    EXPECT_FALSE(AboutView().okPressed);
    AboutHandleEvent(Pointer(WindowEventKind::PointerMove, MidX(ok), MidY(ok)));
    EXPECT_TRUE(AboutView().okPressed);
    EXPECT_FALSE(AboutView().closePressed);
}
