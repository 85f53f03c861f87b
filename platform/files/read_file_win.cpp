// Reading a whole file under a size cap on Windows: CreateFileW on the
// wide path, in binary (ReadFile changes no byte), the handle not
// inherited by child processes; a pipe or a device is refused unread.
#include <cerrno>

#include "platform/files/files.h"
#include "platform/files/files_win.h"

FileRead ReadWholeFile(const char* path, int64_t maxBytes, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    FileRead read{FileReadStatus::Read, 0, false, 0};
    const std::wstring wide = WidePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        read.status = FileReadStatus::NotRegular;
        read.directory = true;
        return read;
    }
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
        // Room for the size it says and one byte more, which tells a file
        // that grew; it grows further only up to one byte past the cap.
        const size_t limit = static_cast<size_t>(maxBytes) + 1;
        bytes.resize(static_cast<size_t>(read.size) + 1);
        size_t got = 0;
        for (;;) {
            if (got == bytes.size()) {
                if (bytes.size() == limit) break;
                bytes.resize(bytes.size() * 2 < limit ? bytes.size() * 2 : limit);
            }
            const size_t want = bytes.size() - got;
            DWORD n = 0;
            if (!ReadFile(file, bytes.data() + got, want > 0x40000000 ? 0x40000000 : static_cast<DWORD>(want), &n,
                          nullptr)) {
                read.status = FileReadStatus::Failed;
                read.error = ErrnoFromWindows(GetLastError());
                break;
            }
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
        if (read.status == FileReadStatus::Read) {
            if (static_cast<int64_t>(got) > maxBytes) {
                read.status = FileReadStatus::TooLarge;
            } else if (static_cast<int64_t>(got) < read.size) {
                read.status = FileReadStatus::Shrank;
            }
        }
    }
    CloseHandle(file);
    return read;
}
