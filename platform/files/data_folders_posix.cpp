// The data folders of a POSIX system, in order: the working directory,
// beside the executable, then the XDG data folders; and a file's path in a
// folder.
#include "platform/files/files.h"

#include <filesystem>

// From the installed executable to the installed data; the build passes the
// layout it installs with.
#ifndef TOLVANE_DATA_FROM_BIN
#define TOLVANE_DATA_FROM_BIN "../share/tolvane"
#endif

std::string JoinPath(const std::string& folder, const char* name)
{
    return (std::filesystem::path(folder) / name).lexically_normal().string();
}

namespace {

// Adds folder/sub, once, if folder is absolute (relative entries in the XDG
// variables are to be ignored).
void Add(std::vector<std::string>& folders, const std::string& folder, const char* sub)
{
    if (folder.empty() || folder[0] != '/') return;
    std::string path = JoinPath(folder, sub);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    for (const std::string& known : folders) {
        if (known == path) return;
    }
    folders.push_back(path);
}

}  // namespace

std::vector<std::string> DataFolders(const DataSearch& search)
{
    std::vector<std::string> folders;
    Add(folders, search.workingDir, ".");
    if (!search.exePath.empty()) {
        const std::string exeDir = std::filesystem::path(search.exePath).parent_path().string();
        if (search.exists(JoinPath(exeDir, "CMakeCache.txt"))) {
            if (search.buildResources.empty()) {
                Add(folders, exeDir, "../resources");
            } else {
                Add(folders, search.buildResources, ".");
            }
        } else {
            Add(folders, exeDir, TOLVANE_DATA_FROM_BIN);
        }
    }
    // The user's own data folder, by the rule that also places the kept game.
    const UserEnvironment user{nullptr, search.xdgDataHome.empty() ? nullptr : search.xdgDataHome.c_str(),
                               search.home.empty() ? nullptr : search.home.c_str(), nullptr};
    Add(folders, DataHomeFolder(user), ".");
    const std::string dirs = search.xdgDataDirs.empty() ? "/usr/local/share:/usr/share" : search.xdgDataDirs;
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        Add(folders, dirs.substr(start, end - start), "tolvane");
        start = end + 1;
    }
    return folders;
}
