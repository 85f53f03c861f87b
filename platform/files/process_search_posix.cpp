// This process's data search on a POSIX system: its working directory,
// the executable from /proc/self/exe, the environment, stat for existence;
// and whether it may read a file.
#include "platform/files/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

bool PathExists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

DataSearch ProcessDataSearch()
{
    DataSearch search;
    search.workingDir = WorkingFolder();
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length > 0) search.exePath.assign(buffer, static_cast<size_t>(length));
    search.xdgDataHome = Environment("XDG_DATA_HOME");
    search.xdgDataDirs = Environment("XDG_DATA_DIRS");
    search.home = Environment("HOME");
    search.exists = PathExists;
#ifdef TOLVANE_BUILD_RESOURCES
    search.buildResources = TOLVANE_BUILD_RESOURCES;
#endif
    return search;
}

std::string WorkingFolder()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) != nullptr ? buffer : "";
}

bool Readable(const char* path)
{
    return access(path, R_OK) == 0;
}

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}
