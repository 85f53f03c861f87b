// The About box's answers to keys and clicks, and its layout.
#include <gtest/gtest.h>

#include <vector>

#include "app/about.h"
#include "platform/window.h"

namespace {

// Drives the About box as the window would: each test opens it, feeds it made-up key and pointer
// events through AboutHandleEvent, and checks the returned result, the view from AboutView or the
// open flag in g_shell. Pointer positions come from the view's own rectangles, so the box must be
// opened before they are read.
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

}  // namespace

TEST(AboutBox, LayoutIsTheDialogAtTwoPixelsAUnit)
{
    OpenAboutBox();
    const UiAboutView view = AboutView();
    // 460 by 150 at (44, 34) of the client area, which starts below the bar.
    EXPECT_EQ(view.frame.left, 44);
    EXPECT_EQ(view.frame.top, 34 + MenuBarHeight);
    EXPECT_EQ(view.frame.right - view.frame.left, 460);
    EXPECT_EQ(view.frame.bottom - view.frame.top, 150);
    EXPECT_EQ(view.okButton.right - view.okButton.left, 60);
    EXPECT_EQ(view.okButton.bottom - view.okButton.top, 22);
    EXPECT_EQ(view.textLines[0].left, view.textLines[1].left);
    EXPECT_EQ(view.textLines[1].top - view.textLines[0].top, 20);
    EXPECT_STREQ(view.title, "About");
    EXPECT_STREQ(view.lines[0], "희망의 세계 Tolvane (V 0.1)");
    EXPECT_STREQ(view.okLabel, "OK");
    // Every part lies inside the frame, the controls below the caption.
    for (const GfxRect& r : {view.caption, view.closeBox, view.icon, view.okButton, view.textLines[0],
                             view.textLines[1]}) {
        EXPECT_GE(r.left, view.frame.left);
        EXPECT_LE(r.right, view.frame.right);
        EXPECT_GE(r.top, view.frame.top);
        EXPECT_LE(r.bottom, view.frame.bottom);
    }
    EXPECT_GE(view.okButton.top, view.caption.bottom);
    EXPECT_GE(view.closeBox.left, view.caption.left);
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
        EXPECT_EQ(g_about.open, c.result == 0) << c.name;
    }
}

TEST(AboutBox, OkLooksPushedOnlyWhileArmedAndUnderThePointer)
{
    OpenAboutBox();
    const GfxRect ok = AboutView().okButton;
    AboutHandleEvent(Pointer(WindowEventKind::ButtonDown, MidX(ok), MidY(ok)));
    EXPECT_TRUE(AboutView().okPressed);
    // Three pixels past the right edge is off the button but still inside the box. The press stays
    // armed, which the next move shows by pushing OK again without a new ButtonDown.
    AboutHandleEvent(Pointer(WindowEventKind::PointerMove, ok.right + 3, MidY(ok)));
    EXPECT_FALSE(AboutView().okPressed);
    AboutHandleEvent(Pointer(WindowEventKind::PointerMove, MidX(ok), MidY(ok)));
    EXPECT_TRUE(AboutView().okPressed);
    // The press that armed OK must not show the close box as pushed too.
    EXPECT_FALSE(AboutView().closePressed);
}
