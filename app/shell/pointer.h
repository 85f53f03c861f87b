// The pointer and the board: moves over the client area set the board's
// cursor; while a menu or a modal box has the pointer the board misses its
// moves, and catches up with them when the box or the menu closes.
#pragma once

#include <cstdint>

struct Board;
struct WindowEvent;

// Whether window pixel (x, y) lies over the client area.
bool OverClientArea(int32_t x, int32_t y);
// The board follows the pointer to (x, y), window pixels over the client
// area: the pointer has the highlight and the board's cursor is there.
void PointerMovedOverClient(Board& board, int32_t x, int32_t y);
// A move over the client area that the board did not get.
void MissPointerMove();
// A pointer event that a modal box takes: where the pointer is and whether
// it is in the window are noted, and a move over the client area is one
// the board has missed.
void NoteModalPointer(const WindowEvent& event);
// After a modal box or a menu closes: when the pointer moved over the
// client area meanwhile, the board takes its position now as a move there
// would, so that the next click or the hover does not use the one from
// before. The keys keep their highlight when the pointer did not move.
void CatchUpPointer(Board& board);
