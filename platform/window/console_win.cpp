// The console of the Windows game, a GUI-subsystem program that Windows
// starts without one: --help, --version and the warnings reach the
// console it was started from (AttachConsole), and a start-up failure is
// shown in a message box as well, since a player who started it from the
// Start menu sees no standard error.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/window/window.h"

namespace {

// Whether the stream's handle leads somewhere: a file, a pipe or a console
// that whoever started the game gave it (a shell's redirection, Wine's own
// terminal).
bool Connected(DWORD which)
{
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring Widen(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return L"";
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

}  // namespace

void UseStartingConsole()
{
    const bool out = Connected(STD_OUTPUT_HANDLE);
    const bool err = Connected(STD_ERROR_HANDLE);
    if (out && err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // The console's text is UTF-8, as the game's is.
    SetConsoleOutputCP(CP_UTF8);
    if (!out && std::freopen("CONOUT$", "w", stdout) != nullptr) std::setvbuf(stdout, nullptr, _IOLBF, 1024);
    if (!err && std::freopen("CONOUT$", "w", stderr) != nullptr) std::setvbuf(stderr, nullptr, _IONBF, 0);
}

void ReportStartupFailure(const char* line)
{
    std::fprintf(stderr, "tolvane: %s\n", line);
    std::fflush(stderr);
    MessageBoxW(nullptr, Widen(line).c_str(), L"Tolvane", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
