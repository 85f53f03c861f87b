// The heap on Windows: one for every thread already, and nothing to give
// back. The C runtime's heap is the process heap, which hands blocks as
// large as a tile sheet's to the system's own pages and gives them back on
// free.
#include "platform/heap/heap.h"

void UseOneHeap() {}

void GiveBackFreedMemory() {}
