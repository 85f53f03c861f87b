// Stop signals in the browser: a page gets none. A closed tab ends the
// game where it stands; the player's files were kept at every save.
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

void LeaveStopSignalsAlone() {}

bool TakeStopSignals()
{
    return true;
}

void ReleaseStopSignals() {}

bool StopSignalled()
{
    return false;
}
