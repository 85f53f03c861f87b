// The modal boxes. The About box follows a dialog of 230 by 75 units at
// (22, 17) of the client area, one unit being 2 pixels: the box's frame
// has its top-left corner at (44, 34), and inside the frame and below the
// caption lies the box's own client area of 460 by 150 pixels, where the
// controls sit at their places. How to Play and Scores are larger dialogs
// of the same make, without the icon. OK is the default button and has
// the focus: Enter, Space and a click on OK give IdOk; Escape, Alt+F4 and
// the close box give IdCancel.
#include "app/shell/about.h"

#include <cstdio>

#include "app/shell/how_to_play.h"
#include "app/shell/shell_layout.h"
#include "app/shell/shell_state.h"
#include "board/game.h"
#include "board/scores.h"
#include "platform/window/window.h"
#include "tolvane_version.h"

namespace {

const BoxPlace& Place()
{
    switch (g_shell.about.kind) {
    case BoxHowToPlay:
        return HowToPlayPlace;
    case BoxScores:
        return ScoresPlace;
    default:
        return AboutPlace;
    }
}

// The box's frame, caption and client area are in app/shell/shell_layout.h; the
// controls' places are the dialog's own.
GfxRect DialogRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return BoxDialogRect(Place(), x, y, width, height);
}

GfxRect CaptionRect()
{
    return BoxCaptionRect(Place());
}

GfxRect CloseBoxRect()
{
    return BoxCloseBoxRect(Place());
}

// OK: at the top right of the About box, at the bottom right of the others.
GfxRect OkRect()
{
    const BoxPlace& place = Place();
    if (g_shell.about.kind == BoxAbout) return DialogRect(195, 6, 30, 11);
    return DialogRect(place.width - 40, place.height - 18, 30, 11);
}

int32_t Close(int32_t id)
{
    g_shell.about = AboutBoxState{false, false, false, false, false, BoxAbout};
    return id;
}

// The Scores box's text, written anew each time it is shown.
constexpr int32_t ScoreTextBytes = 64;
char g_scoreText[UiMaxBoxLines][ScoreTextBytes];

void AddLine(UiAboutView& view, const GfxRect& rect, const char* text)
{
    if (view.lineCount == UiMaxBoxLines) return;
    view.textLines[view.lineCount] = rect;
    view.lines[view.lineCount] = text;
    ++view.lineCount;
}

// One column of the Scores box; text is copied into the box's own lines.
void AddScoreText(UiAboutView& view, int32_t x, int32_t y, int32_t width, const char* text)
{
    if (view.lineCount == UiMaxBoxLines) return;
    std::snprintf(g_scoreText[view.lineCount], ScoreTextBytes, "%s", text);
    AddLine(view, DialogRect(x, y, width, 8), g_scoreText[view.lineCount]);
}

// The ten best, best first, in columns: rank, score, game, date, and a
// mark on the game being played.
void ScoresLines(UiAboutView& view)
{
    constexpr int32_t Columns[] = {10, 30, 74, 134, 184};
    constexpr int32_t Widths[] = {18, 40, 58, 48, 50};
    if (g_scores.empty()) {
        AddScoreText(view, 10, 8, 210, "No scores yet: a game enters with its score");
        AddScoreText(view, 10, 18, 210, "at the end of each move.");
        return;
    }
    const char* const heads[] = {"", "Score", "Game", "Date"};
    for (int32_t column = 1; column < 4; ++column) {
        AddScoreText(view, Columns[column], 6, Widths[column], heads[column]);
    }
    for (size_t rank = 0; rank < g_scores.size() && rank < MaxScores; ++rank) {
        const ScoreEntry& entry = g_scores[rank];
        const int32_t y = 20 + 10 * static_cast<int32_t>(rank);
        char text[ScoreTextBytes];
        std::snprintf(text, sizeof text, "%d.", static_cast<int>(rank + 1));
        AddScoreText(view, Columns[0], y, Widths[0], text);
        std::snprintf(text, sizeof text, "%d", entry.score);
        AddScoreText(view, Columns[1], y, Widths[1], text);
        std::snprintf(text, sizeof text, "game %d", entry.game);
        AddScoreText(view, Columns[2], y, Widths[2], text);
        AddScoreText(view, Columns[3], y, Widths[3], entry.date.c_str());
        if (entry.game == g_gameNumber) AddScoreText(view, Columns[4], y, Widths[4], "this game");
    }
}

}  // namespace

void OpenBox(int32_t kind)
{
    g_shell.about = AboutBoxState{true, false, false, false, false, kind};
}

void OpenAboutBox()
{
    OpenBox(BoxAbout);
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
    const BoxPlace& place = Place();
    view.open = g_shell.about.open;
    view.frame = BoxFrameRect(place);
    view.client = BoxClientRect(place);
    view.caption = CaptionRect();
    view.closeBox = CloseBoxRect();
    view.okButton = OkRect();
    view.okLabel = "OK";
    view.okPressed = g_shell.about.okArmed && g_shell.about.pointerOnOk;
    view.closePressed = g_shell.about.closeArmed && g_shell.about.pointerOnClose;
    switch (g_shell.about.kind) {
    case BoxHowToPlay:
        view.title = "How to Play";
        for (int32_t i = 0; i < HowToPlayLineCount; ++i) {
            AddLine(view, DialogRect(10, 8 + 10 * i, place.width - 20, 8), HowToPlayLines[i]);
        }
        break;
    case BoxScores:
        view.title = "Scores";
        ScoresLines(view);
        break;
    default: {
        // The icon control is 20 units square; the 32-pixel icon sits at its corner.
        const GfxRect iconControl = DialogRect(14, 9, 20, 20);
        view.icon = GfxRect{iconControl.left, iconControl.top, iconControl.left + 32, iconControl.top + 32};
        view.title = "About";
        AddLine(view, DialogRect(49, 10, 119, 8), "희망의 세계 Tolvane (V " TOLVANE_VERSION_SHORT ")");
        AddLine(view, DialogRect(49, 20, 119, 8), "Swap tiles, link the pipes.");
        break;
    }
    }
    return view;
}
