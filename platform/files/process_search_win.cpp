// This process's data search on Windows: its working directory and the
// executable's own path through the wide calls, as UTF-8, so that a folder
// named in any script works; GetFileAttributesW for existence.
#include <windows.h>

#include <filesystem>
#include <vector>

#include "platform/files/files.h"

namespace {

bool PathExists(const std::string& path)
{
    return GetFileAttributesW(std::filesystem::u8path(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The executable's path, however long: GetModuleFileNameW truncates
// silently and says so only by filling the whole buffer.
std::wstring ModulePath()
{
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return L"";
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        if (buffer.size() >= 32768) return L"";
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

DataSearch ProcessDataSearch()
{
    DataSearch search;
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    if (!error) search.workingDir = working.u8string();
    const std::wstring exe = ModulePath();
    if (!exe.empty()) search.exePath = std::filesystem::path(exe).u8string();
    search.exists = PathExists;
    return search;
}
