// This process's data search on Windows: its working directory and the
// executable's own path through the wide calls, as UTF-8, so that a folder
// named in any script works; GetFileAttributesW for existence; and
// whether it may read a file.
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
    search.workingDir = WorkingFolder();
    const std::wstring exe = ModulePath();
    if (!exe.empty()) search.exePath = std::filesystem::path(exe).u8string();
    search.exists = PathExists;
    return search;
}

std::string WorkingFolder()
{
    std::error_code error;
    const std::filesystem::path working = std::filesystem::current_path(error);
    return error ? std::string() : working.u8string();
}

bool Readable(const char* path)
{
    // Opening the file for reading is how Windows tells.
    const HANDLE file = CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}
