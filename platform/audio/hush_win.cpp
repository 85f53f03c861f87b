// Windows' audio drivers write nothing on standard error: nothing to hush.
#include "hush.h"

int HushStandardError()
{
    return -1;
}

void RestoreStandardError(int) {}
