// The two whole-board scans: link detection and hole marking.
#include "board/board.h"

namespace {

// Both scans rebuild links and marks from the tiles, which they leave unchanged, and return how
// many cells they marked. FindLinks joins facing openings, then marks each cell with two or more
// links together with the cells it links to. MarkHoles clears the links and marks the empty cells
// instead, so the results of one scan must be used before the other runs.
int32_t BitCount(int32_t linkSet)
{
    return (linkSet & 1) + ((linkSet >> 1) & 1) + ((linkSet >> 2) & 1) + ((linkSet >> 3) & 1);
}

}  // namespace

int32_t Board::FindLinks()
{
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            links[row][column] = 0;
            marks[row][column] = 0;
        }
    }
    for (int32_t row = 0; row < BoardRows; ++row) {
        for (int32_t column = 0; column < BoardColumns; ++column) {
            if (tiles[row][column] == EmptyTile) {
                continue;
            }
            // A tile plus one is its set of openings: tile 4 gives 5, the bits 1 and 4.
            const int32_t mask = tiles[row][column] + 1;
            // The row test comes before the neighbour is read. The link is set on both cells, and
            // finding it again from the other side changes nothing.
            if ((mask & OpenUp) && row > 0 && ((tiles[row - 1][column] + 1) & OpenDown)) {
                links[row - 1][column] |= OpenDown;
                links[row][column] |= OpenUp;
            }
            if ((mask & OpenDown) && row < BoardRows - 1 && ((tiles[row + 1][column] + 1) & OpenUp)) {
                links[row + 1][column] |= OpenUp;
                links[row][column] |= OpenDown;
            }
            if ((mask & OpenLeft) && column > 0 && ((tiles[row][column - 1] + 1) & OpenRight)) {
                links[row][column - 1] |= OpenRight;
                links[row][column] |= OpenLeft;
            }
            if ((mask & OpenRight) && column < BoardColumns - 1 &&
                ((tiles[row][column + 1] + 1) & OpenLeft)) {
                links[row][column + 1] |= OpenLeft;
                links[row][column] |= OpenRight;
            }
        }
    }
    int32_t count = 0;
    // A cell can be reached from several neighbours; testing its mark counts it once.
    auto visit = [this, &count](int32_t row, int32_t column) {
        if (marks[row][column] == 0) {
            marks[row][column] = MarkVanish;
            ++count;
        }
    };
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        const int32_t row = cell / BoardColumns;
        const int32_t column = cell % BoardColumns;
        const int32_t linkSet = links[row][column];
        // In a chain of three only the middle cell has two links, yet visiting its neighbours
        // marks all three. A lone pair has one link each and stays.
        if (BitCount(linkSet) < 2) {
            continue;
        }
        visit(row, column);
        if (linkSet & OpenUp) visit(row - 1, column);
        if (linkSet & OpenDown) visit(row + 1, column);
        if (linkSet & OpenLeft) visit(row, column - 1);
        if (linkSet & OpenRight) visit(row, column + 1);
    }
    return count;
}

int32_t Board::MarkHoles()
{
    int32_t count = 0;
    for (int32_t column = 0; column < BoardColumns; ++column) {
        for (int32_t row = 0; row < BoardRows; ++row) {
            links[row][column] = 0;
            marks[row][column] = 0;
            if (tiles[row][column] == EmptyTile) {
                marks[row][column] = MarkHole;
                ++count;
            }
        }
    }
    return count;
}
