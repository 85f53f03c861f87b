// The heap in the browser: the page's one thread has one heap already.
#include "platform/window/window_internal.h"

void UseOneHeap() {}
