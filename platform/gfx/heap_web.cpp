// Freed heap memory in the browser: the WebAssembly memory only grows, so
// nothing is given back; what is freed is used again by the heap.
#include "platform/gfx/gfx_internal.h"

void GiveBackFreedMemory() {}
