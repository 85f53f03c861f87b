// Windows' heap is one for every thread and gives back what is freed by
// itself.
#include "platform/window/window_internal.h"

void UseOneHeap() {}

void ReturnFreedMemory() {}
