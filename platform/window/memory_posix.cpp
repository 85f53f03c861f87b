// The C library's heap around the start's other threads: they share the
// main thread's heap, which would otherwise give each a heap of its own
// whose free top stays resident (the decoded sheet's 1.2 MB) after the
// thread is done; what they freed goes back to the system once they are.
#include <malloc.h>

#include "platform/window/window_internal.h"

void UseOneHeap()
{
    mallopt(M_ARENA_MAX, 1);
}

void ReturnFreedMemory()
{
    malloc_trim(0);
}
