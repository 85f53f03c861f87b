// Keyboard play on the board: the arrows move a highlight over the cells,
// Space and Return pick the highlighted cell. Both go through the board's
// own pointer input (board/input.h), so the highlight is the board's hover
// and a pick is a left-button release at the cell's centre.
#pragma once

#include <cstdint>

struct Board;
struct WindowEvent;

// Notes where the pointer is, whoever the move goes to.
void NotePointer(int32_t x, int32_t y);
// The pointer moved over the client area: the highlight is the pointer's
// again.
void HandHighlightToPointer();
// A key press the menu bar did not take: true when it was the board's.
bool BoardKeyDown(Board& board, const WindowEvent& event, bool pointerInWindow);
