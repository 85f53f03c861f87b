// Giving freed heap memory back to the system on Windows: nothing to do.
// The C runtime's heap is the process heap, which hands blocks as large as
// a tile sheet's to the system's own pages and gives them back on free.
#include "platform/gfx/gfx_internal.h"

void GiveBackFreedMemory() {}
