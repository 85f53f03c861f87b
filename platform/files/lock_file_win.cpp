// A lock on a file on Windows: LockFileEx on the first byte of a handle
// opened for it, exclusive; the lock goes with the handle and the process.
#include "platform/files/files.h"
#include "platform/files/files_win.h"

bool LockFile(const std::string& path, bool wait, FileLock& lock, bool& busy, int& error)
{
    busy = false;
    const HANDLE file = CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = ErrnoFromWindows(GetLastError());
        return false;
    }
    OVERLAPPED at{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!LockFileEx(file, flags, 0, 1, 0, &at)) {
        const DWORD failure = GetLastError();
        busy = failure == ERROR_LOCK_VIOLATION || failure == ERROR_IO_PENDING;
        error = ErrnoFromWindows(failure);
        CloseHandle(file);
        return false;
    }
    lock.handle = reinterpret_cast<intptr_t>(file);
    return true;
}

void UnlockFile(FileLock& lock)
{
    if (lock.handle < 0) return;
    CloseHandle(reinterpret_cast<HANDLE>(lock.handle));
    lock.handle = -1;
}
