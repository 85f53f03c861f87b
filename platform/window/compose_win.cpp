// Windows has no compose table to leave unread: its keyboard layouts make
// the dead keys' characters themselves.
#include "platform/window/window_internal.h"

void LeaveComposeTableUnread() {}

void RestoreComposeTable() {}
