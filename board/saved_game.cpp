// Writing and reading the kept game. The lines come in a fixed order; a
// reader takes exactly that order, so a file cut short anywhere, or with a
// line of another kind where one is expected, is refused as a whole.
#include "board/saved_game.h"

#include <cstdlib>
#include <sstream>
#include <utility>
#include <vector>

#include "board/game.h"
#include "board/text_number.h"
#include "board/random.h"

namespace {

// FormatSavedGame and ParseSavedGame walk the same two tables, Fields and Grids, so the order of
// lines and their names are stated once. The numbers themselves are matched to the tables by
// position. Parsing checks each value's range first and then, through Consistent, whether the
// values fit together. CurrentGame and ResumeGame copy between a SavedGame and the globals, and
// neither touches the text.
const char* const Header = "tolvane saved game";

// The longest phase counter: one more than every cell of the board.
constexpr int32_t MaxPhaseFrames = BoardCells + 1;
constexpr int32_t MaxMark = MarkHole;

// Both bounds are inclusive and go to ParseDecimal as they are. They are 64-bit because the random
// state reaches 4294967295, beyond int32_t.
struct Field {
    const char* name;
    int64_t low;
    int64_t high;
};

// The single-number lines, in their order in the file.
const Field Fields[] = {
    {"game", FirstGame, LastGame},
    {"highest", FirstGame, LastGame},
    {"random", 0, 4294967295LL},
    {"score", INT32_MIN, INT32_MAX},
    {"phase", PhaseIdle, PhaseRefill},
    {"phaseFrames", 0, MaxPhaseFrames},
    {"activeCell", NoCell, BoardCells - 1},
    {"selectedCell", NoCell, BoardCells - 1},
    {"previousCell", NoCell, BoardCells - 1},
    {"inputLocked", 0, 1},
    {"swapCols", -1, 1},
    {"swapRows", -1, 1},
    {"swapOffsetX", -CellSize, CellSize},
    {"swapOffsetY", -CellSize, CellSize},
};
// Sizes the value arrays of the writer and the reader. A new entry in Fields also needs its place
// in both functions, where values are picked by index.
constexpr size_t FieldCount = sizeof Fields / sizeof Fields[0];

struct Grid {
    const char* name;
    int32_t low;
    int32_t high;
};

// In the order of the grids arrays in FormatSavedGame and ParseSavedGame. FindLinks reads a tile
// plus one as its set of openings, so the highest tile, 14, gives 15, all four bits.
const Grid Grids[] = {
    {"tiles", EmptyTile, 14},
    {"links", 0, OpenUp | OpenDown | OpenLeft | OpenRight},
    {"marks", 0, MaxMark},
};

// Splits on any run of whitespace, so the padding written in the grids does not matter, and a
// blank line gives an empty list.
std::vector<std::string> Words(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

int32_t Cell(const int32_t (&grid)[BoardRows][BoardColumns], int32_t cell)
{
    return grid[cell / BoardColumns][cell % BoardColumns];
}

// Counts marks of every kind; Consistent compares the result with the phase counter.
int32_t MarkedCells(const Board& board)
{
    int32_t count = 0;
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        if (Cell(board.marks, cell) > 0) ++count;
    }
    return count;
}

// Rows do not wrap: with nine columns, cells 8 and 9 are 8 columns and 1 row apart, which sums to
// 9, so they are not neighbours.
bool Neighbours(int32_t a, int32_t b)
{
    const int32_t columns = a % BoardColumns - b % BoardColumns;
    const int32_t rows = a / BoardColumns - b / BoardColumns;
    return std::abs(columns) + std::abs(rows) == 1;
}

bool AllZero(const int32_t (&grid)[BoardRows][BoardColumns])
{
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        if (Cell(grid, cell) != 0) return false;
    }
    return true;
}

bool SameGrid(const int32_t (&a)[BoardRows][BoardColumns], const int32_t (&b)[BoardRows][BoardColumns])
{
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        if (Cell(a, cell) != Cell(b, cell)) return false;
    }
    return true;
}

// The link sets and marks that link detection gives for tiles.
Board Detected(const Board& board)
{
    Board scan = board;
    scan.FindLinks();
    return scan;
}

// Whether no tile of the board is linked with two or more neighbours.
bool NothingToVanish(const Board& board)
{
    return AllZero(Detected(board).marks);
}

// Link sets left by the last link detection on these tiles, when it found
// nothing to vanish, or none at all in a game that has made no move yet.
bool RestingLinks(const Board& board)
{
    if (AllZero(board.links)) return true;
    return NothingToVanish(board) && SameGrid(board.links, Detected(board).links);
}

// The cells a phase still works on are counted by its counter, plus one.
bool CounterFitsMarks(const Board& b)
{
    return b.phaseFrames >= 2 && b.phaseFrames == MarkedCells(b) + 1;
}

constexpr int32_t Directions[4][3] = {
    // row step, column step, the bit of that neighbour in a link set
    {-1, 0, OpenUp}, {1, 0, OpenDown}, {0, -1, OpenLeft}, {0, 1, OpenRight}};

// Whether the opening mask of tile code (0 to 14) has bit.
bool Opens(int32_t code, int32_t bit)
{
    return ((code + 1) & bit) != 0;
}

// In the vanish phase: the link sets and marks are those link detection
// left at the phase's start, on the tiles as they stand with the ones
// vanished so far (empty cells, all before the active one) put back.
// Every marked or vanished cell had a link, so a vanished tile could have
// had exactly the openings its link set names; the tiles still there say
// the rest.
bool VanishLinksFit(const Board& b)
{
    bool struck[BoardCells] = {};
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        struck[cell] = Cell(b.marks, cell) > 0 || Cell(b.tiles, cell) == EmptyTile;
    }
    int32_t found[BoardCells] = {};
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        const int32_t row = cell / BoardColumns;
        const int32_t column = cell % BoardColumns;
        const int32_t set = b.links[row][column];
        int32_t bits = 0;
        for (const auto& d : Directions) {
            const int32_t r = row + d[0];
            const int32_t c = column + d[1];
            const bool linked = (set & d[2]) != 0;
            if (r < 0 || r >= BoardRows || c < 0 || c >= BoardColumns) {
                if (linked) return false;
                continue;
            }
            const int32_t back = d[2] == OpenUp ? OpenDown : d[2] == OpenDown ? OpenUp : d[2] == OpenLeft ? OpenRight : OpenLeft;
            if (linked != ((b.links[r][c] & back) != 0)) return false;
            const int32_t mine = b.tiles[row][column];
            const int32_t theirs = b.tiles[r][c];
            if (mine != EmptyTile && theirs != EmptyTile && linked != (Opens(mine, d[2]) && Opens(theirs, back))) {
                return false;
            }
            if (linked && mine != EmptyTile && !Opens(mine, d[2])) return false;
            if (linked) ++bits;
        }
        if (bits >= 2) {
            found[cell] = 1;
            for (const auto& d : Directions) {
                if (set & d[2]) found[(row + d[0]) * BoardColumns + column + d[1]] = 1;
            }
        }
    }
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        if ((found[cell] != 0) != struck[cell]) return false;
    }
    return true;
}

// The states a game passes through between two ticks, beyond each field's
// own range. A move runs in one phase at a time: the slide of the swap,
// then the marked tiles vanish one after another in reading order, the
// columns fall in one frame, and the holes, now at the tops of their
// columns, grow new tiles one after another in reading order. Any other
// file would leave a board that never comes to rest, holes that nothing
// fills, or a tile drawn where it does not stand.
bool Consistent(const SavedGame& saved, std::string& reason)
{
    const Board& b = saved.board;
    auto refuse = [&reason](const char* why) {
        reason = why;
        return false;
    };
    if (saved.highestGame < saved.game) return refuse("the highest game played is below the game's own number");
    const bool running = b.phaseFrames > 0;
    int32_t empty = 0;
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        if (Cell(b.tiles, cell) == EmptyTile) ++empty;
    }
    if (!running) {
        // At rest: a whole board, nothing marked, only a first pick.
        if (b.phase != PhaseIdle && b.phase != PhaseSwap) return refuse("a phase at rest that rests on nothing");
        if (empty != 0) return refuse("an empty cell on a board without a move under way");
        if (MarkedCells(b) != 0 || b.activeCell != NoCell) {
            return refuse("marks on a board without tiles to vanish or grow in");
        }
        if (b.previousCell != NoCell) return refuse("two cells picked on a board at rest");
        if (b.swapOffsetX != 0 || b.swapOffsetY != 0) return refuse("a tile displaced on a board at rest");
        const int32_t step = std::abs(b.swapCols) + std::abs(b.swapRows);
        if (b.phase == PhaseSwap ? step != 0 : step > 1) return refuse("the last swap is not one of two neighbours");
        if (!RestingLinks(b)) return refuse("link sets that are not the tiles'");
        return true;
    }
    if (b.phase == PhaseIdle) return refuse("a phase counter without a phase");
    // A move under way: input stays locked until the board rests.
    if (!b.inputLocked) return refuse("input open in the middle of a move");
    if (std::abs(b.swapCols) + std::abs(b.swapRows) != 1) return refuse("a move without the swap that started it");
    if (b.phase == PhaseSwap) {
        if (b.phaseFrames > SwapFrames || b.selectedCell == NoCell || b.previousCell == NoCell ||
            !Neighbours(b.previousCell, b.selectedCell) ||
            b.swapCols != b.previousCell % BoardColumns - b.selectedCell % BoardColumns ||
            b.swapRows != b.previousCell / BoardColumns - b.selectedCell / BoardColumns) {
            return refuse("a swap that is not one of two neighbours");
        }
        // The offsets start at a whole cell and then step by the slide's
        // truncated per-tick distance.
        const int32_t steps = b.phaseFrames == SwapFrames ? CellSize : (CellSize / SwapFrames) * b.phaseFrames;
        if (b.swapOffsetX != b.swapCols * steps || b.swapOffsetY != b.swapRows * steps) {
            return refuse("swap offsets that do not match the slide's counter");
        }
        if (empty != 0 || MarkedCells(b) != 0 || b.activeCell != NoCell) {
            return refuse("holes or marks on a board whose swap is still sliding");
        }
        Board before = b;
        std::swap(before.tiles[b.selectedCell / BoardColumns][b.selectedCell % BoardColumns],
                  before.tiles[b.previousCell / BoardColumns][b.previousCell % BoardColumns]);
        if (!RestingLinks(before)) return refuse("link sets that are not the tiles'");
        return true;
    }
    if (b.selectedCell != NoCell || b.previousCell != NoCell) {
        return refuse("a selection while tiles vanish, fall or grow in");
    }
    if (b.swapOffsetX != 0 || b.swapOffsetY != 0) return refuse("a tile displaced while tiles vanish, fall or grow in");
    if (!CounterFitsMarks(b)) return refuse("a phase counter that does not match the marked cells");
    const int32_t active = b.activeCell;
    if (b.phase == PhaseFall) {
        // The fall takes one frame: it is only ever seen as it starts, every
        // empty cell marked and nothing else.
        for (int32_t cell = 0; cell < BoardCells; ++cell) {
            if (Cell(b.marks, cell) != (Cell(b.tiles, cell) == EmptyTile ? MarkHole : 0)) {
                return refuse("marks that are not the holes to fall into");
            }
        }
        if (active != NoCell) return refuse("an active cell with nothing to do");
        if (!AllZero(b.links)) return refuse("link sets left while tiles fall");
        return true;
    }
    // Vanish and refill: the active cell is the first marked one in reading
    // order; the cells before it are done, those after it still wait.
    const int32_t top = b.phase == PhaseVanish ? MarkVanish : MarkHole;
    for (int32_t cell = 0; cell < BoardCells; ++cell) {
        const int32_t tile = Cell(b.tiles, cell);
        const int32_t mark = Cell(b.marks, cell);
        if (cell == active) {
            if (tile == EmptyTile || mark < 1 || mark > top) return refuse("an active cell with nothing to do");
        } else if (cell < active) {
            if (mark != 0) return refuse("a marked cell passed over");
            if (b.phase == PhaseRefill && tile == EmptyTile) return refuse("an empty cell that nothing fills");
        } else if (b.phase == PhaseVanish) {
            if (tile == EmptyTile) return refuse("an empty cell where no tile has vanished yet");
            if (mark != 0 && mark != MarkVanish) return refuse("a tile marked but not to vanish");
        } else {
            if ((tile == EmptyTile) != (mark != 0) || (mark != 0 && mark != MarkHole)) {
                return refuse("an empty cell that nothing fills");
            }
        }
    }
    if (b.phase == PhaseVanish) {
        if (active == NoCell && !SameGrid(b.marks, Detected(b).marks)) {
            return refuse("marks that are not the tiles' links");
        }
        if (!VanishLinksFit(b)) return refuse("link sets that are not the tiles'");
        return true;
    }
    // Refill: the holes lie at the tops of their columns, above every
    // tile that stood there when the columns fell.
    for (int32_t cell = BoardColumns; cell < BoardCells; ++cell) {
        if (Cell(b.tiles, cell) != EmptyTile) continue;
        for (int32_t above = cell - BoardColumns; above >= 0; above -= BoardColumns) {
            if (above > active && Cell(b.tiles, above) != EmptyTile) return refuse("a hole below a tile");
        }
    }
    if (!AllZero(b.links)) return refuse("link sets left while tiles grow in");
    return true;
}

}  // namespace

// The copied board includes the pointer's position; FormatSavedGame does not write it and
// ResumeGame puts the current one back.
SavedGame CurrentGame()
{
    return SavedGame{*g_board, g_randomState, g_gameNumber, g_highestGame};
}

void ResumeGame(const SavedGame& saved)
{
    const int32_t cursorX = g_board->cursorX;
    const int32_t cursorY = g_board->cursorY;
    *g_board = saved.board;
    g_board->cursorX = cursorX;
    g_board->cursorY = cursorY;
    // This is the state word reached in mid-game, not the game number StartGame seeds with, so the
    // next draw continues the saved sequence.
    SeedRandom(saved.randomState);
    g_gameNumber = saved.game;
    g_highestGame = saved.highestGame;
}

std::string FormatSavedGame(const SavedGame& saved)
{
    const Board& b = saved.board;
    // Listed in the order of Fields. 64 bits hold both the negative scores and the full unsigned
    // range of the random state.
    const int64_t values[FieldCount] = {
        saved.game,      saved.highestGame,  saved.randomState, b.score,     b.phase,
        b.phaseFrames,   b.activeCell,       b.selectedCell,    b.previousCell,
        b.inputLocked ? 1 : 0, b.swapCols,   b.swapRows,        b.swapOffsetX, b.swapOffsetY,
    };
    std::ostringstream out;
    out << Header << ' ' << SavedGameVersion << '\n';
    for (size_t i = 0; i < FieldCount; ++i) out << Fields[i].name << ' ' << values[i] << '\n';
    const int32_t(*grids[])[BoardColumns] = {b.tiles, b.links, b.marks};
    for (size_t g = 0; g < 3; ++g) {
        out << Grids[g].name << '\n';
        for (int32_t row = 0; row < BoardRows; ++row) {
            for (int32_t column = 0; column < BoardColumns; ++column) {
                const int32_t value = grids[g][row][column];
                // A value from 0 to 9 gets a leading space, so 7 lines up under 12.
                out << (column == 0 ? "" : " ") << (value >= 0 && value < 10 ? " " : "") << value;
            }
            out << '\n';
        }
    }
    out << "end\n";
    return out.str();
}

// Everything is read into a local SavedGame and assigned to the caller's only after the last
// check, which is how a refused text leaves saved alone.
bool ParseSavedGame(const std::string& text, SavedGame& saved, std::string& reason)
{
    std::istringstream in(text);
    std::string line;
    int32_t number = 0;
    // The count rises only when a line was read, so a message about a text cut short names the
    // last line present.
    auto next = [&](std::vector<std::string>& words) {
        if (!std::getline(in, line)) return false;
        ++number;
        words = Words(line);
        return true;
    };
    // The number is still 0 only when the text has no line at all. The result is false every time,
    // so callers can return it directly.
    auto fail = [&](const std::string& why) {
        reason = number == 0 ? why : "line " + std::to_string(number) + ": " + why;
        return false;
    };
    std::vector<std::string> words;
    int64_t value = 0;
    // The word count is tested before any word is indexed: three words of header, then the
    // version.
    if (!next(words) || words.size() != 4 || words[0] + ' ' + words[1] + ' ' + words[2] != Header) {
        return fail("not a saved game");
    }
    if (!ParseDecimal(words[3], 0, INT32_MAX, value) || value != SavedGameVersion) {
        return fail("a saved game of another version");
    }
    SavedGame read{Board(), 0, 0, 0};
    Board& b = read.board;
    int64_t values[FieldCount] = {};
    for (size_t i = 0; i < FieldCount; ++i) {
        const Field& field = Fields[i];
        if (!next(words)) return fail(std::string("cut short before ") + field.name);
        if (words.size() != 2 || words[0] != field.name) {
            return fail(std::string("expected ") + field.name + " and one number");
        }
        if (!ParseDecimal(words[1], field.low, field.high, values[i])) {
            return fail(std::string(field.name) + " is not a number from " + std::to_string(field.low) +
                        " to " + std::to_string(field.high));
        }
    }
    read.game = static_cast<int32_t>(values[0]);
    read.highestGame = static_cast<int32_t>(values[1]);
    read.randomState = static_cast<uint32_t>(values[2]);
    // Starts at values[3], the score, as the first three values belong to SavedGame itself. The
    // null entry keeps the place of inputLocked, which is a bool and cannot be reached through an
    // int32_t pointer; it is values[9], set below.
    int32_t* const targets[] = {&b.score,        &b.phase,        &b.phaseFrames, &b.activeCell,
                                &b.selectedCell, &b.previousCell, nullptr,        &b.swapCols,
                                &b.swapRows,     &b.swapOffsetX,  &b.swapOffsetY};
    for (size_t i = 3; i < FieldCount; ++i) {
        if (targets[i - 3] != nullptr) *targets[i - 3] = static_cast<int32_t>(values[i]);
    }
    b.inputLocked = values[9] != 0;
    int32_t(*grids[])[BoardColumns] = {b.tiles, b.links, b.marks};
    for (size_t g = 0; g < 3; ++g) {
        const Grid& grid = Grids[g];
        if (!next(words)) return fail(std::string("cut short before ") + grid.name);
        if (words.size() != 1 || words[0] != grid.name) return fail(std::string("expected ") + grid.name);
        for (int32_t row = 0; row < BoardRows; ++row) {
            if (!next(words)) return fail(std::string("cut short in ") + grid.name);
            if (words.size() != static_cast<size_t>(BoardColumns)) {
                return fail(std::string("a row of ") + grid.name + " that is not 9 numbers");
            }
            for (int32_t column = 0; column < BoardColumns; ++column) {
                if (!ParseDecimal(words[column], grid.low, grid.high, value)) {
                    return fail(std::string("a ") + grid.name + " value that is not from " +
                                std::to_string(grid.low) + " to " + std::to_string(grid.high));
                }
                grids[g][row][column] = static_cast<int32_t>(value);
            }
        }
    }
    if (!next(words) || words.size() != 1 || words[0] != "end") return fail("cut short before end");
    // Blank lines after the end are accepted, anything else is refused.
    while (next(words)) {
        if (!words.empty()) return fail("more after end");
    }
    // Comes last because it uses the cell numbers as indexes and so relies on their ranges having
    // been checked. Its reasons carry no line number, as they concern several fields together.
    if (!Consistent(read, reason)) return false;
    saved = read;
    return true;
}
