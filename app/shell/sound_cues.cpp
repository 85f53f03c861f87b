// Telling the cues from two views of the board. A phase's changes are
// judged by the phase the tick began in, which is the one the cell pass
// worked in: a tile that turns empty in the vanish phase vanished (the fall
// moves holes about too), and a hole that gets a tile in the refill phase
// grew one (the fall fills holes with the tiles above).
#include "app/shell/sound_cues.h"

SoundView ViewForSound(const Board& board)
{
    SoundView view{};
    view.phase = board.phase;
    view.phaseFrames = board.phaseFrames;
    view.score = board.score;
    view.selectedCell = board.selectedCell;
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        view.tiles[cell] = board.tiles[cell / BoardColumns][cell % BoardColumns];
    }
    return view;
}

SoundCues CuesBetween(const SoundView& before, const SoundView& after)
{
    SoundCues cues{};
    const bool wasAtRest = before.phaseFrames < 1;
    cues.swap = wasAtRest && after.phase == PhaseSwap && after.phaseFrames > 0;
    cues.pick = wasAtRest && !cues.swap && after.selectedCell != before.selectedCell;
    cues.cascade = after.phase == PhaseVanish && after.phaseFrames > 0 &&
                   (before.phase != PhaseVanish || wasAtRest);
    if (!wasAtRest && (before.phase == PhaseVanish || before.phase == PhaseRefill)) {
        for (int32_t cell = 0; cell < BoardCells; ++cell) {
            const bool wasEmpty = before.tiles[cell] == EmptyTile;
            const bool isEmpty = after.tiles[cell] == EmptyTile;
            if (before.phase == PhaseVanish && !wasEmpty && isEmpty) ++cues.vanished;
            if (before.phase == PhaseRefill && wasEmpty && !isEmpty) ++cues.grown;
        }
    }
    cues.gameOver = before.score > 0 && after.score <= 0;
    cues.recovered = before.score <= 0 && after.score > 0;
    return cues;
}
