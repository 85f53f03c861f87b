// Reading a whole file under a size cap on Windows: CreateFileW on the
// wide path, in binary (ReadFile changes no byte), the handle not
// inherited by child processes; a pipe or a device is refused unread.
#include <cerrno>

#include "platform/files/file_steps.h"
#include "platform/files/files.h"
#include "platform/files/files_win.h"

namespace {

// Reads a disk file whole through one handle, turning Windows' error codes into errno numbers.
// ReadWholeFile rules out folders by their attributes, judges type and size on the open handle,
// then passes it to ReadUnderCap with ReadSome as the callback.
int64_t ReadSome(void* source, unsigned char* into, size_t want, int& error)
{
    DWORD n = 0;
    // ReadFile's count is 32 bits wide, so a larger want is cut to 1 GiB and ReadUnderCap's loop
    // asks for the rest.
    if (!ReadFile(static_cast<HANDLE>(source), into, want > 0x40000000 ? 0x40000000 : static_cast<DWORD>(want), &n,
                  nullptr)) {
        error = ErrnoFromWindows(GetLastError());
        return -1;
    }
    return n;
}

}  // namespace

FileRead ReadWholeFile(const char* path, int64_t maxBytes, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    FileRead read{FileReadStatus::Read, 0, false, 0};
    const std::wstring wide = WidePath(path);
    // Opened as below, a folder would fail with access denied and come out as Failed. When the
    // attributes cannot be had, CreateFileW supplies the error.
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        read.status = FileReadStatus::NotRegular;
        read.directory = true;
        return read;
    }
    // Others may write, rename or delete the file while it is open, so its size can still change
    // after it is asked.
    HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        read.error = ErrnoFromWindows(GetLastError());
        read.status = read.error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        return read;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK) {
        read.status = FileReadStatus::NotRegular;
    } else if (!GetFileSizeEx(file, &size)) {
        read.status = FileReadStatus::Failed;
        read.error = ErrnoFromWindows(GetLastError());
    } else if (size.QuadPart > maxBytes) {
        read.status = FileReadStatus::TooLarge;
        read.size = size.QuadPart;
    } else {
        read.size = size.QuadPart;
        ReadUnderCap(read, maxBytes, bytes, ReadSome, file);
    }
    CloseHandle(file);
    return read;
}
