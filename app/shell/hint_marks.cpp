// The hint's life on screen: asked, waiting for the board to rest, shown,
// and gone with the next click or key or after three seconds.
#include "app/shell/hint_marks.h"

#include "app/play/tick.h"
#include "board/board.h"
#include "board/hint.h"
#include "platform/window/window.h"

namespace {

struct HintState {
    bool waiting;  // asked while a move plays out
    bool shown;
    bool none;     // shown: no swap links anything
    int32_t first;
    int32_t second;
    uint32_t endsMs;
};

HintState g_hint{false, false, false, NoCell, NoCell, 0};

void Show(uint32_t nowMs)
{
    const HintSwap swap = FindHint(*g_board);
    g_hint = HintState{false, true, swap.first == NoCell, swap.first, swap.second, nowMs + HintShownMs};
}

// A cell's square in picture pixels.
GfxRect CellRect(const Board& board, int32_t cell)
{
    const int32_t left = ClientLeft + board.originX + (cell % BoardColumns) * CellSize;
    const int32_t top = ClientTop + board.originY + (cell / BoardColumns) * CellSize;
    return GfxRect{left, top, left + CellSize, top + CellSize};
}

}  // namespace

void AskForHint(uint32_t nowMs)
{
    if (AtRest(*g_board)) {
        Show(nowMs);
    } else {
        g_hint = HintState{true, false, false, NoCell, NoCell, 0};
    }
}

void HintSeesEvent(const WindowEvent& event)
{
    const bool key = event.kind == WindowEventKind::KeyDown && !event.repeat && event.key != KeyUnknown;
    if (key || event.kind == WindowEventKind::ButtonDown) {
        ForgetHint();
    }
}

bool UpdateHint(uint32_t nowMs)
{
    if (g_hint.waiting && AtRest(*g_board)) {
        Show(nowMs);
        return true;
    }
    // The clock wraps: the time is up once the reading has passed the end.
    if (g_hint.shown && static_cast<int32_t>(nowMs - g_hint.endsMs) >= 0) {
        g_hint.shown = false;
        return true;
    }
    return false;
}

bool HintShown()
{
    return g_hint.shown;
}

uint32_t HintEndsMs()
{
    return g_hint.endsMs;
}

bool ForgetHint()
{
    const bool had = g_hint.shown || g_hint.waiting;
    g_hint = HintState{false, false, false, NoCell, NoCell, 0};
    return had;
}

UiHintView HintView()
{
    UiHintView view{0, {}, nullptr, {}};
    if (!g_hint.shown) return view;
    const Board& board = *g_board;
    if (g_hint.none) {
        // A box across the middle of the board.
        const int32_t centreX = ClientLeft + board.originX + BoardColumns * CellSize / 2;
        const int32_t centreY = ClientTop + board.originY + BoardRows * CellSize / 2;
        view.line = NoHintLine;
        view.lineBox = GfxRect{centreX - 110, centreY - 16, centreX + 110, centreY + 16};
        return view;
    }
    view.cellCount = 2;
    view.cells[0] = CellRect(board, g_hint.first);
    view.cells[1] = CellRect(board, g_hint.second);
    return view;
}
