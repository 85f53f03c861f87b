// A lock on a file on a POSIX system: flock on a file opened for it, which
// is this open file's alone, so two holders in one process exclude each
// other as two processes do; the lock goes with the process.
#include "platform/files/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

bool LockFile(const std::string& path, bool wait, FileLock& lock, bool& busy, int& error)
{
    busy = false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    int result = 0;
    do {
        result = flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        error = errno;
        busy = errno == EWOULDBLOCK;
        close(fd);
        return false;
    }
    lock.handle = fd;
    return true;
}

void UnlockFile(FileLock& lock)
{
    if (lock.handle < 0) return;
    close(static_cast<int>(lock.handle));
    lock.handle = -1;
}
