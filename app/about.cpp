// The About box. Its layout follows a dialog of 230 by 75 units at (22, 17)
// of the client area, one unit being 2 pixels: the box's frame has its
// top-left corner at (44, 34), and inside the frame and below the caption
// lies the box's own client area of 460 by 150 pixels, where the controls
// sit at their places. OK is the default button and has the focus:
// Enter, Space and a click on OK give IdOk; Escape, Alt+F4 and the close
// box give IdCancel.
#include "app/about.h"

#include "platform/window.h"
#include "tolvane_version.h"

AboutBoxState g_about{false, false, false, false, false};

namespace {

constexpr int32_t Unit = 2;
constexpr int32_t FrameLeft = 22 * Unit;
constexpr int32_t FrameTop = MenuBarHeight + 17 * Unit;
constexpr int32_t Border = 3;
constexpr int32_t CaptionHeight = 18;

// The box's own client area, below the caption: the dialog's size.
constexpr int32_t InnerLeft = FrameLeft + Border;
constexpr int32_t InnerTop = FrameTop + Border + CaptionHeight + 1;
constexpr int32_t InnerWidth = 230 * Unit;
constexpr int32_t InnerHeight = 75 * Unit;

constexpr int32_t FrameWidth = Border + InnerWidth + Border;
constexpr int32_t FrameHeight = InnerTop - FrameTop + InnerHeight + Border;

// A control's rectangle in window pixels from its place and size in dialog
// units, relative to the box's area below the caption.
GfxRect DialogRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return GfxRect{InnerLeft + x * Unit, InnerTop + y * Unit, InnerLeft + (x + width) * Unit,
                   InnerTop + (y + height) * Unit};
}

GfxRect CaptionRect()
{
    return GfxRect{FrameLeft + Border, FrameTop + Border, FrameLeft + FrameWidth - Border,
                   FrameTop + Border + CaptionHeight};
}

GfxRect CloseBoxRect()
{
    const GfxRect caption = CaptionRect();
    return GfxRect{caption.right - 2 - 16, caption.top + 2, caption.right - 2, caption.top + 16};
}

GfxRect OkRect()
{
    return DialogRect(195, 6, 30, 11);
}

int32_t Close(int32_t id)
{
    g_about = AboutBoxState{false, false, false, false, false};
    return id;
}

}  // namespace

void OpenAboutBox()
{
    g_about = AboutBoxState{true, false, false, false, false};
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
        g_about.okArmed = UiContains(OkRect(), event.x, event.y);
        g_about.closeArmed = UiContains(CloseBoxRect(), event.x, event.y);
        g_about.pointerOnOk = g_about.okArmed;
        g_about.pointerOnClose = g_about.closeArmed;
        return 0;
    case WindowEventKind::PointerMove:
        g_about.pointerOnOk = UiContains(OkRect(), event.x, event.y);
        g_about.pointerOnClose = UiContains(CloseBoxRect(), event.x, event.y);
        return 0;
    case WindowEventKind::ButtonUp: {
        const bool okHit = g_about.okArmed && UiContains(OkRect(), event.x, event.y);
        const bool closeHit = g_about.closeArmed && UiContains(CloseBoxRect(), event.x, event.y);
        g_about.okArmed = false;
        g_about.closeArmed = false;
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
    view.open = g_about.open;
    view.frame = GfxRect{FrameLeft, FrameTop, FrameLeft + FrameWidth, FrameTop + FrameHeight};
    view.client = GfxRect{InnerLeft, InnerTop, InnerLeft + InnerWidth, InnerTop + InnerHeight};
    view.caption = CaptionRect();
    view.closeBox = CloseBoxRect();
    // The icon control is 20 units square; the 32-pixel icon sits at its corner.
    view.icon = GfxRect{InnerLeft + 14 * Unit, InnerTop + 9 * Unit, InnerLeft + 14 * Unit + 32,
                        InnerTop + 9 * Unit + 32};
    view.okButton = OkRect();
    view.textLines[0] = DialogRect(49, 10, 119, 8);
    view.textLines[1] = DialogRect(49, 20, 119, 8);
    view.title = "About";
    view.lines[0] = "희망의 세계 Tolvane (V " TOLVANE_VERSION_SHORT ")";
    view.lines[1] = "Swap tiles, link the pipes.";
    view.okLabel = "OK";
    view.okPressed = g_about.okArmed && g_about.pointerOnOk;
    view.closePressed = g_about.closeArmed && g_about.pointerOnClose;
    return view;
}
