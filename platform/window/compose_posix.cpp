// Xlib's compose table left unread while SDL's video system starts: the
// game takes no text, so the table of key sequences that make characters
// (some 5,700 lines for a UTF-8 locale, parsed at every start) is never
// used. The keys' own events are the same without it.
#include <cstdlib>
#include <string>

#include "platform/window/window_internal.h"

namespace {

bool g_left = false;
bool g_hadComposeFile = false;
std::string g_composeFile;

}  // namespace

void LeaveComposeTableUnread()
{
    if (g_left) return;
    g_left = true;
    const char* file = std::getenv("XCOMPOSEFILE");
    g_hadComposeFile = file != nullptr;
    g_composeFile = file != nullptr ? file : "";
    // A name that no file has: Xlib's input method then builds no table
    // and passes every key on, and no compose cache is read or written.
    setenv("XCOMPOSEFILE", "", 1);
}

void RestoreComposeTable()
{
    if (!g_left) return;
    g_left = false;
    if (g_hadComposeFile) {
        setenv("XCOMPOSEFILE", g_composeFile.c_str(), 1);
    } else {
        unsetenv("XCOMPOSEFILE");
    }
}
