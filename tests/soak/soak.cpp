// tolvane-soak: random play on the real game core through the real clock
// arithmetic, checking the board's invariants after every tick.
//
// Usage: tolvane-soak TICKS SEED. Input is modelled as the window delivers
// it: pointer positions are drawn over the whole window and beyond; only
// those over the client area (below the 20-pixel menu bar) reach the board,
// in client coordinates, and a release is seen only over the client area.
// Now and then the About box is open for a while: time passes, nothing
// reaches the board, and the next idle pass gets the whole gap.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/play/loop.h"
#include "board/board.h"
#include "board/input.h"
#include "platform/window/window.h"
#include "render/graphics_objects.h"

namespace {

// The longest any phase can last on a 6 by 9 board: n tiles vanish in
// 7n + 1 ticks, the fall takes 1, h holes refill in 15h + 1 ticks, n, h <= 54.
constexpr int32_t SwapTicks = 30;
constexpr int32_t MaxVanishTicks = 7 * BoardCells + 1;
constexpr int32_t MaxRefillTicks = 15 * BoardCells + 1;
constexpr int32_t RoundTicks = MaxVanishTicks + 1 + MaxRefillTicks;

struct Tally {
    int64_t boardReleases = 0;  // releases on the board that were not locked out
    int64_t vanished = 0;
    int64_t refilled = 0;
    int64_t moves = 0;
    int64_t longestMove = 0;
    int64_t mostRounds = 0;
    int64_t aboutBoxes = 0;
};

[[noreturn]] void Fail(int64_t tick, const char* what)
{
    const Board& b = *g_board;
    std::fprintf(stderr, "tolvane-soak: tick %" PRId64 ": %s (phase %d, phaseFrames %d, activeCell %d, score %d)\n",
                 tick, what, b.phase, b.phaseFrames, b.activeCell, b.score);
    std::exit(1);
}

int32_t CountMarked(const Board& b, int32_t mark)
{
    int32_t count = 0;
    for (const auto& row : b.marks) {
        for (int32_t m : row) count += m == mark;
    }
    return count;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: tolvane-soak TICKS SEED\n");
        return 2;
    }
    const int64_t ticks = std::strtoll(argv[1], nullptr, 10);
    const uint32_t seed = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    std::printf("tolvane-soak: %" PRId64 " ticks from seed %u\n", ticks, seed);
    std::fflush(stdout);

    if (!InitD3D(nullptr)) {
        std::fprintf(stderr, "tolvane-soak: %s\n", GfxLastError());
        return 1;
    }
    Board& board = *g_board;
    std::mt19937 random(seed);
    auto chance = [&random](int32_t percent) {
        return static_cast<int32_t>(random() % 100) < percent;
    };

    Tally tally;
    uint32_t clock = 1000 + random() % 100000;
    int32_t windowX = -1;
    int32_t windowY = -1;
    int64_t tick = 0;
    // A pointer somewhere on the cell, in window pixels.
    auto pointInCell = [&](int32_t row, int32_t column) {
        windowX = board.originX + column * CellSize + static_cast<int32_t>(random() % 64);
        windowY = MenuBarHeight + board.originY + row * CellSize + static_cast<int32_t>(random() % 64);
    };
    auto overClient = [&]() {
        return windowX >= 0 && windowX < WindowWidth && windowY >= MenuBarHeight && windowY < WindowHeight;
    };
    int64_t moveTicks = 0;
    int64_t rounds = 0;
    int32_t shownPhase = PhaseIdle;
    int32_t phaseTicks = 0;
    int32_t phaseLength = 0;

    while (tick < ticks) {
        // Input between idle passes.
        if (chance(30)) {
            if (board.selectedCell >= 0 && chance(70)) {
                // Mostly a neighbour of the picked cell, as a player would.
                const int32_t steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
                const int32_t* step = steps[random() % 4];
                pointInCell(board.selectedCell / 9 + step[0], board.selectedCell % 9 + step[1]);
            } else if (chance(60)) {
                const int32_t cell = static_cast<int32_t>(random() % BoardCells);
                pointInCell(cell / 9, cell % 9);
            } else {
                windowX = static_cast<int32_t>(random() % 760) - 60;
                windowY = static_cast<int32_t>(random() % 600) - 60;
            }
            if (overClient()) OnPointerMove(board, windowX, windowY - MenuBarHeight);
        }
        if (overClient() && chance(3)) {
            const bool onBoard = board.originX < board.cursorX &&
                                 board.cursorX < board.originX + BoardColumns * CellSize &&
                                 board.originY < board.cursorY &&
                                 board.cursorY < board.originY + BoardRows * CellSize;
            if (!board.inputLocked && onBoard) ++tally.boardReleases;
            OnButtonRelease(board);
        }
        if (chance(1) && random() % 50 == 0) {
            // The About box: a modal loop in which no tick runs.
            clock += 100 + random() % 3000;
            ++tally.aboutBoxes;
        }
        clock += 1 + random() % 12;

        // What the tick will consume, read from the marks: the active cell
        // with mark 1 finishes this tick.
        const int32_t phaseBefore = board.phaseFrames > 0 ? board.phase : PhaseIdle;
        const int32_t finishing = CountMarked(board, 1);
        if (!IdlePass(clock)) continue;
        ++tick;

        if (phaseBefore == PhaseVanish) tally.vanished += finishing;
        if (phaseBefore == PhaseRefill) tally.refilled += finishing;

        int32_t empty = 0;
        for (const auto& row : board.tiles) {
            for (int32_t code : row) {
                if (code < -1 || code > 14) Fail(tick, "tile code outside -1 to 14");
                empty += code == EmptyTile;
            }
        }
        const bool atRest = board.phaseFrames < 1;
        if (atRest) {
            if (empty != 0) Fail(tick, "an empty cell at rest");
            if (CountMarked(board, 0) != BoardCells) Fail(tick, "a mark left at rest");
        }
        if (board.activeCell != NoCell) {
            if (board.activeCell < 0 || board.activeCell >= BoardCells ||
                board.marks[board.activeCell / 9][board.activeCell % 9] <= 0) {
                Fail(tick, "activeCell names no cell with a positive mark");
            }
        }
        const int64_t expectedScore = 10 - 3 * tally.boardReleases + tally.vanished + tally.refilled;
        if (board.score != expectedScore) Fail(tick, "score differs from 10 - 3 x picks + vanished + refilled");

        // Phase and move lengths, counted from the tick that entered a phase
        // to the tick before the one that ends it: n tiles vanish in 7n + 1,
        // the fall takes 1, h holes refill in 15h + 1; the swap, entered
        // between ticks, shows for 29 of its 30.
        const int32_t phaseNow = atRest ? PhaseIdle : board.phase;
        const bool swapStarted = phaseBefore == PhaseSwap && moveTicks == 0;
        if (phaseNow != shownPhase || swapStarted) {
            if (shownPhase != PhaseIdle && phaseTicks != phaseLength) {
                std::fprintf(stderr, "tolvane-soak: phase %d lasted %d ticks, not %d\n", shownPhase,
                             phaseTicks, phaseLength);
                Fail(tick, "a phase did not last its length");
            }
            shownPhase = phaseNow;
            phaseTicks = 0;
            phaseLength = phaseNow == PhaseSwap     ? SwapTicks - 1
                          : phaseNow == PhaseVanish ? 7 * (board.phaseFrames - 1) + 1
                          : phaseNow == PhaseFall   ? 1
                                                    : 15 * (board.phaseFrames - 1) + 1;
            if (phaseNow == PhaseVanish) ++rounds;
        }
        if (phaseNow != PhaseIdle || swapStarted) {
            ++phaseTicks;
            ++moveTicks;
            if (moveTicks > SwapTicks + rounds * RoundTicks) Fail(tick, "a move outlasted its bound");
        }
        if (phaseNow == PhaseIdle && moveTicks > 0) {
            ++tally.moves;
            if (moveTicks > tally.longestMove) tally.longestMove = moveTicks;
            if (rounds > tally.mostRounds) tally.mostRounds = rounds;
            moveTicks = 0;
            rounds = 0;
        }
    }
    std::printf("tolvane-soak: ok: %" PRId64 " ticks, %" PRId64 " moves, %" PRId64 " picks, %" PRId64
                " vanished, %" PRId64 " refilled, %" PRId64 " About boxes, longest move %" PRId64
                " ticks, most rounds %" PRId64 ", score %d\n",
                tick, tally.moves, tally.boardReleases, tally.vanished, tally.refilled, tally.aboutBoxes,
                tally.longestMove, tally.mostRounds, board.score);
    Cleanup();
    return 0;
}
