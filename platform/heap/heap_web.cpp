// The heap in the browser: the page's one thread has one heap already, and
// the WebAssembly memory only grows, so nothing is given back; what is
// freed is used again by the heap.
#include "platform/heap/heap.h"

void UseOneHeap() {}

void GiveBackFreedMemory() {}
