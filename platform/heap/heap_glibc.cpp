// The heap with the GNU C library of the Linux builds. Threads share the
// main thread's heap, which would otherwise give each a heap of its own
// whose free top stays resident after the thread is done (1.2 MB, the
// decoded sheet's size), out of reach of the give-back; and the heap keeps
// what is freed (a decoded tile sheet of several megabytes among it) for
// the next allocations, resident, unless asked to trim it.
#include <malloc.h>

#include "platform/heap/heap.h"

void UseOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

void GiveBackFreedMemory()
{
    malloc_trim(0);
}
