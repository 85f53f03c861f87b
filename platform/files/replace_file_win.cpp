// Writing a file beside its place and moving it there on Windows, and
// making the folders it goes in: CreateFileW with CREATE_NEW for the new
// file, written in binary, FlushFileBuffers for the sync, and
// MoveFileExW(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) to take
// the path's place. A file in the user's own folders is private to the
// user by the folders' permissions, so privateFile asks for nothing more.
#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "platform/files/file_steps.h"
#include "platform/files/files.h"
#include "platform/files/files_win.h"

namespace {

bool Fail(ReplaceFailure& failure, ReplaceStep step, int error)
{
    failure.step = step;
    failure.error = error;
    return false;
}

std::string Narrow(const std::wstring& wide)
{
    if (wide.empty()) return "";
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &narrow[0], length, nullptr,
                            nullptr);
    }
    return narrow;
}

// Where a symbolic link or junction at the path leads, in full; the path
// itself when it is none.
bool Resolve(const std::string& path, std::string& target, int& error)
{
    target = path;
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ErrnoFromWindows(GetLastError());
        return false;
    }
    std::vector<wchar_t> buffer(32768);
    const DWORD length = GetFinalPathNameByHandleW(file, buffer.data(), static_cast<DWORD>(buffer.size()), 0);
    const DWORD lastError = GetLastError();
    CloseHandle(file);
    if (length == 0 || length >= buffer.size()) {
        error = ErrnoFromWindows(lastError);
        return false;
    }
    target = Narrow(std::wstring(buffer.data(), length));
    return true;
}

// A device or a pipe (NUL, CON, \\.\pipe\...) at the path.
bool IsNonRegular(const std::wstring& wide)
{
    HANDLE file = CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool nonRegular = GetFileType(file) != FILE_TYPE_DISK;
    CloseHandle(file);
    return nonRegular;
}

// Creates a file of the name template (ending in XXXXXX) that did not
// exist, as mkstemp does; the X's become the process's id and a count.
HANDLE CreateNew(std::string& name)
{
    const size_t xs = name.size() >= 6 ? name.size() - 6 : 0;
    static unsigned count = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char unique[16];
        std::snprintf(unique, sizeof unique, "%06x",
                      static_cast<unsigned>((GetCurrentProcessId() * 131u + ++count + GetTickCount()) & 0xFFFFFFu));
        name.replace(xs, 6, unique);
        HANDLE file = CreateFileW(WidePath(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

bool SyncFile(std::FILE* file, int& error)
{
    if (FlushFileBuffers(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))))) return true;
    error = ErrnoFromWindows(GetLastError());
    return false;
}


}  // namespace

bool ReplaceFile(const char* path, const FileReplacement& how, bool (*write)(std::FILE* file, void* user),
                 void* user, ReplaceFailure& failure)
{
    failure = ReplaceFailure{ReplaceStep::Done, 0, ""};
    if (how.intoNonRegular && IsNonRegular(WidePath(path))) {
        std::FILE* file = _wfopen(WidePath(path).c_str(), L"wb");
        if (file == nullptr) return Fail(failure, ReplaceStep::Create, errno);
        int error = 0;
        if (!WriteAndClose(file, false, SyncFile, write, user, error)) return Fail(failure, ReplaceStep::Write, error);
        return true;
    }
    std::string target = path;
    int error = 0;
    if (how.throughLinks && !Resolve(path, target, error)) return Fail(failure, ReplaceStep::Resolve, error);
    if (how.temporaryName != nullptr) {
        size_t slash = target.size();
        while (slash > 0 && !IsSeparator(target[slash - 1]) && target[slash - 1] != ':') --slash;
        failure.temporary = target.substr(0, slash) + how.temporaryName;
    } else {
        failure.temporary = target + ".XXXXXX";
    }
    HANDLE handle = CreateNew(failure.temporary);
    if (handle == INVALID_HANDLE_VALUE) {
        // No new file was made: none is named.
        const int createError = ErrnoFromWindows(GetLastError());
        failure.temporary.clear();
        return Fail(failure, ReplaceStep::Create, createError);
    }
    const std::wstring temporary = WidePath(failure.temporary);
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_BINARY);
    std::FILE* file = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        const int openError = errno;
        if (fd >= 0) {
            _close(fd);
        } else {
            CloseHandle(handle);
        }
        DeleteFileW(temporary.c_str());
        return Fail(failure, ReplaceStep::Create, openError);
    }
    if (!WriteAndClose(file, how.sync, SyncFile, write, user, error)) {
        DeleteFileW(temporary.c_str());
        return Fail(failure, ReplaceStep::Write, error);
    }
    if (!MoveFileExW(temporary.c_str(), WidePath(target).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const int moveError = ErrnoFromWindows(GetLastError());
        DeleteFileW(temporary.c_str());
        return Fail(failure, ReplaceStep::Rename, moveError);
    }
    return true;
}

// Every folder of the path from the first below its root: a drive ("C:\")
// or a share ("\\server\share\") is there or not, and is not made.
bool MakePrivateFolders(const std::string& folder, std::string& failed, int& error)
{
    size_t start = 0;
    if (folder.size() >= 2 && IsSeparator(folder[0]) && IsSeparator(folder[1])) {
        // \\server\share
        int separators = 0;
        start = 2;
        while (start < folder.size() && separators < 2) {
            if (IsSeparator(folder[start])) ++separators;
            if (separators < 2) ++start;
        }
    } else if (folder.size() >= 2 && folder[1] == ':') {
        start = 2;
    }
    for (size_t at = start + 1; at <= folder.size(); ++at) {
        if (at != folder.size() && !IsSeparator(folder[at])) continue;
        if (IsSeparator(folder[at - 1])) continue;
        const std::string part = folder.substr(0, at);
        if (CreateDirectoryW(WidePath(part).c_str(), nullptr)) continue;
        const DWORD lastError = GetLastError();
        const DWORD attributes = GetFileAttributesW(WidePath(part).c_str());
        if (lastError == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        failed = part;
        error = lastError == ERROR_ALREADY_EXISTS ? EEXIST : ErrnoFromWindows(lastError);
        return false;
    }
    return true;
}

// The stale new files beside temporary: FindFirstFileW over the names that
// differ in the last six characters, regular files untouched for over a
// minute. On Windows the user's own folders hold only the user's files.
void RemoveStaleSiblings(const std::string& temporary)
{
    size_t slash = temporary.size();
    while (slash > 0 && !IsSeparator(temporary[slash - 1]) && temporary[slash - 1] != ':') --slash;
    const std::string folder = temporary.substr(0, slash);
    const std::string name = temporary.substr(slash);
    if (name.size() < 6) return;
    const std::string pattern = folder + name.substr(0, name.size() - 6) + "??????";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(WidePath(pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME nowFile;
    GetSystemTimeAsFileTime(&nowFile);
    const auto ticks = [](const FILETIME& time) {
        return static_cast<uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
    };
    // FILETIME counts 100 ns.
    constexpr uint64_t StaleTicks = 60ull * 10000000ull;
    do {
        const std::string other = std::filesystem::path(found.cFileName).u8string();
        if (other.size() != name.size() || other == name) continue;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) continue;
        if (ticks(nowFile) - ticks(found.ftLastWriteTime) > StaleTicks) DeleteFileW(WidePath(folder + other).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
