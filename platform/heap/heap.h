// The C library's heap, as the game asks it: one heap for every thread,
// and what was freed given back to the system. What each needs of the
// system lies in the file beside this one that CMake picks: heap_glibc.cpp
// (the GNU C library's mallopt and malloc_trim), heap_win.cpp, heap_web.cpp;
// a port to another C library adds its own.
#pragma once

// Before the start's other threads: they share the main thread's heap,
// which would otherwise give each a heap of its own whose free top stays
// resident after the thread is done, out of reach of the give-back below.
void UseOneHeap();

// Gives the heap memory freed so far back to the system, where the C
// library keeps it otherwise: after a sheet's level is made or let go,
// whose decoded copy and texels go back to the heap.
void GiveBackFreedMemory();
