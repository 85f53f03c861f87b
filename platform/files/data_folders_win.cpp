// The data folders on Windows, in order: the data folder beside the
// executable, where the zip and the installer put it, then the working
// directory; and a file's path in a folder. Paths are UTF-8 with drive letters or \\server\share roots.
#include "platform/files/files.h"
#include "platform/files/files_win.h"

#include <filesystem>

namespace {

// Adds folder\sub, once, if folder is absolute.
void Add(std::vector<std::string>& folders, const std::string& folder, const char* sub)
{
    if (!IsAbsolutePath(folder)) return;
    std::string path = JoinPath(folder, sub);
    // "C:\Games\data\" and "C:\Games\data" are one folder; "C:\" keeps
    // its separator.
    while (path.size() > 3 && IsSeparator(path.back())) path.pop_back();
    for (const std::string& known : folders) {
        if (known == path) return;
    }
    folders.push_back(path);
}

}  // namespace

// As UTF-8 (a path's plain string() is in the ANSI code page), with a
// share's leading "\\\\" kept: the library's normal form would make it a
// folder of the current drive's root.
std::string JoinPath(const std::string& folder, const char* name)
{
    const bool share = folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1]);
    const std::string rest = share ? folder.substr(2) : folder;
    const std::filesystem::path joined = std::filesystem::u8path(rest) / std::filesystem::u8path(name);
    return (share ? "\\\\" : "") + joined.lexically_normal().u8string();
}

std::vector<std::string> DataFolders(const DataSearch& search)
{
    std::vector<std::string> folders;
    if (!search.exePath.empty()) {
        Add(folders, std::filesystem::u8path(search.exePath).parent_path().u8string(), "data");
    }
    Add(folders, search.workingDir, ".");
    return folders;
}
