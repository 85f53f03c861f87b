// Giving freed heap memory back to the system, with the GNU C library of
// the POSIX builds: its heap keeps what is freed (a decoded tile sheet of
// several megabytes among it) for the next allocations, resident, unless
// asked to trim it.
#include <malloc.h>

#include "platform/gfx/gfx_internal.h"

void GiveBackFreedMemory()
{
    malloc_trim(0);
}
