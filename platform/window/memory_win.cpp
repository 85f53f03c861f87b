// Windows' heap is one for every thread already.
#include "platform/window/window_internal.h"

void UseOneHeap() {}
