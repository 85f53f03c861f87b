// Setting a damaged file aside on Windows: MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, which refuses to replace what is at the new
// name, so nothing set aside before is lost; a folder moves the same way.
#include "platform/files/files.h"
#include "platform/files/files_win.h"

#include <cstring>

bool SetFileAside(const std::string& path, std::string& aside, std::string& reason)
{
    for (int number = 1; number <= 100; ++number) {
        aside = path + ".bad" + (number == 1 ? "" : "." + std::to_string(number));
        if (MoveFileExW(WidePath(path).c_str(), WidePath(aside).c_str(), MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) continue;
        reason = "cannot move it to " + aside + ": " + std::strerror(ErrnoFromWindows(error));
        return false;
    }
    reason = "a hundred set-aside copies are there already";
    return false;
}
