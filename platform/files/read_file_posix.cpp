// Reading a whole file under a size cap, with open, fstat and read.
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/file_steps.h"

namespace {

// Reads a regular file whole through one descriptor. ReadWholeFile opens first and judges the
// descriptor afterwards, so kind, size and bytes belong to the same file even if the path is
// renamed meanwhile. ReadSome, the callback for ReadUnderCap, retries reads that a signal
// interrupted.
int64_t ReadSome(void* source, unsigned char* into, size_t want, int& error)
{
    for (;;) {
        const ssize_t n = ::read(*static_cast<int*>(source), into, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = errno;
        return n;
    }
}

}  // namespace

FileRead ReadWholeFile(const char* path, int64_t maxBytes, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    FileRead read{FileReadStatus::Read, 0, false, 0};
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before fstat could
    // tell what it is.
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        read.error = errno;
        // A file standing where a folder is expected gives ENOTDIR, which is Failed, not Missing.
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
        int descriptor = fd;
        ReadUnderCap(read, maxBytes, bytes, ReadSome, &descriptor);
    }
    close(fd);
    return read;
}
