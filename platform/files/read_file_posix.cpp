// Reading a whole file under a size cap, with open, fstat and read.
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

FileRead ReadWholeFile(const char* path, int64_t maxBytes, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    FileRead read{FileReadStatus::Read, 0, false, 0};
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.error = errno;
        read.status = read.error == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        return read;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        read.status = FileReadStatus::Failed;
        read.error = errno;
    } else if (!S_ISREG(info.st_mode)) {
        read.status = FileReadStatus::NotRegular;
        read.directory = S_ISDIR(info.st_mode);
    } else if (static_cast<int64_t>(info.st_size) > maxBytes) {
        read.status = FileReadStatus::TooLarge;
        read.size = static_cast<int64_t>(info.st_size);
    } else {
        read.size = static_cast<int64_t>(info.st_size);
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
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                read.status = FileReadStatus::Failed;
                read.error = errno;
            }
            if (n <= 0) break;
            got += static_cast<size_t>(n);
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
    close(fd);
    return read;
}
