// The C library's heap around the start's other threads: they share the
// main thread's heap, which would otherwise give each a heap of its own
// whose free top stays resident after the thread is done (1.2 MB, the
// decoded sheet's size), out of reach of the back end's give-back.
#include <malloc.h>

#include "platform/window/window_internal.h"

void UseOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}
