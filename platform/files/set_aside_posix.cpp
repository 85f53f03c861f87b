// Setting a damaged file aside on a POSIX system.
#include "platform/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::string Errno(int error)
{
    return std::strerror(error);
}

}  // namespace

bool SetFileAside(const std::string& path, std::string& aside, std::string& reason)
{
    for (int number = 1; number <= 100; ++number) {
        aside = path + ".bad" + (number == 1 ? "" : "." + std::to_string(number));
        struct stat info {};
        if (lstat(aside.c_str(), &info) == 0) continue;
        // link() refuses to replace what came in meanwhile; a folder
        // cannot be linked and is renamed.
        if (link(path.c_str(), aside.c_str()) == 0) {
            if (unlink(path.c_str()) != 0) {
                reason = "cannot remove it after copying it to " + aside + ": " + Errno(errno);
                return false;
            }
            return true;
        }
        if (errno == EEXIST) continue;
        if (rename(path.c_str(), aside.c_str()) == 0) return true;
        reason = "cannot move it to " + aside + ": " + Errno(errno);
        return false;
    }
    reason = "a hundred set-aside copies are there already";
    return false;
}
