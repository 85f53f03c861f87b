// The About box. Its layout follows a dialog of 230 by 75 units at (22, 17)
// of the client area, one unit being 2 pixels: the box's frame has its
// top-left corner at (44, 34), and inside the frame and below the caption
// lies the box's own client area of 460 by 150 pixels, where the controls
// sit at their places. OK is the default button and has the focus:
// Enter, Space and a click on OK give IdOk; Escape, Alt+F4 and the close
// box give IdCancel.
#include "app/about.h"

#include "app/shell_state.h"
#include "app/shell_layout.h"
#include "platform/window/window.h"
#include "tolvane_version.h"

namespace {

// The box's frame, caption and client area are in app/shell_layout.h; the
// controls' places are the dialog's own.
GfxRect DialogRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return AboutDialogRect(x, y, width, height);
}

GfxRect CaptionRect()
{
    return AboutCaptionRect();
}

GfxRect CloseBoxRect()
{
    return AboutCloseBoxRect();
}

GfxRect OkRect()
{
    return DialogRect(195, 6, 30, 11);
}

int32_t Close(int32_t id)
{
    g_shell.about = AboutBoxState{false, false, false, false, false};
    return id;
}

}  // namespace

void OpenAboutBox()
{
    g_shell.about = AboutBoxState{true, false, false, false, false};
}

int32_t AboutHandleEvent(const WindowEvent& event)
{
    switch (event.kind) {
    case WindowEventKind::KeyDown:
        if (event.key == KeyReturn || (event.key == KeySpace && event.mods == 0)) {
            return Close(IdOk);
        }
        if (event.key == KeyEscape || (event.key == KeyF4 && (event.mods & ModAlt) != 0)) {
            return Close(IdCancel);
        }
        return 0;
    case WindowEventKind::Quit:
        return Close(IdCancel);
    case WindowEventKind::ButtonDown:
        g_shell.about.okArmed = UiContains(OkRect(), event.x, event.y);
        g_shell.about.closeArmed = UiContains(CloseBoxRect(), event.x, event.y);
        g_shell.about.pointerOnOk = g_shell.about.okArmed;
        g_shell.about.pointerOnClose = g_shell.about.closeArmed;
        return 0;
    case WindowEventKind::PointerMove:
        g_shell.about.pointerOnOk = UiContains(OkRect(), event.x, event.y);
        g_shell.about.pointerOnClose = UiContains(CloseBoxRect(), event.x, event.y);
        return 0;
    case WindowEventKind::ButtonUp: {
        const bool okHit = g_shell.about.okArmed && UiContains(OkRect(), event.x, event.y);
        const bool closeHit = g_shell.about.closeArmed && UiContains(CloseBoxRect(), event.x, event.y);
        g_shell.about.okArmed = false;
        g_shell.about.closeArmed = false;
        if (okHit) {
            return Close(IdOk);
        }
        if (closeHit) {
            return Close(IdCancel);
        }
        return 0;
    }
    default:
        return 0;
    }
}

UiAboutView AboutView()
{
    UiAboutView view{};
    view.open = g_shell.about.open;
    view.frame = AboutFrameRect();
    view.client = AboutClientRect();
    view.caption = CaptionRect();
    view.closeBox = CloseBoxRect();
    // The icon control is 20 units square; the 32-pixel icon sits at its corner.
    const GfxRect iconControl = DialogRect(14, 9, 20, 20);
    view.icon = GfxRect{iconControl.left, iconControl.top, iconControl.left + 32, iconControl.top + 32};
    view.okButton = OkRect();
    view.textLines[0] = DialogRect(49, 10, 119, 8);
    view.textLines[1] = DialogRect(49, 20, 119, 8);
    view.title = "About";
    view.lines[0] = "희망의 세계 Tolvane (V " TOLVANE_VERSION_SHORT ")";
    view.lines[1] = "Swap tiles, link the pipes.";
    view.okLabel = "OK";
    view.okPressed = g_shell.about.okArmed && g_shell.about.pointerOnOk;
    view.closePressed = g_shell.about.closeArmed && g_shell.about.pointerOnClose;
    return view;
}
