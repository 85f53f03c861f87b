// The steps of reading and writing a file that every system takes alike.
#include "platform/files/file_steps.h"

#include <cerrno>

// Carries out the parts of reading and writing a file that need no particular system, taking the
// system's own calls as function pointers. ReadUnderCap fills a buffer until the end, an error or
// the cap, then settles the status. WriteAndClose runs a writer and keeps the first failure of its
// steps.
void ReadUnderCap(FileRead& read, int64_t maxBytes, std::vector<unsigned char>& bytes,
                  int64_t (*readSome)(void* source, unsigned char* into, size_t want, int& error), void* source)
{
    const size_t limit = static_cast<size_t>(maxBytes) + 1;
    bytes.resize(static_cast<size_t>(read.size) + 1);
    size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // With maxBytes 10 the limit is 11: an eleventh byte proves the file too large, so
            // reading stops there.
            if (bytes.size() == limit) break;
            bytes.resize(bytes.size() * 2 < limit ? bytes.size() * 2 : limit);
        }
        int error = 0;
        const int64_t n = readSome(source, bytes.data() + got, bytes.size() - got, error);
        if (n < 0) {
            read.status = FileReadStatus::Failed;
            read.error = error;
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

bool WriteAndClose(std::FILE* file, bool sync, bool (*syncFile)(std::FILE* file, int& error),
                   bool (*write)(std::FILE* file, void* user), void* user, int& error)
{
    // Cleared so that an older number is not taken for the writer's.
    errno = 0;
    const bool written = write(file, user);
    error = errno;
    bool ok = written;
    if (std::fflush(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && sync && !syncFile(file, error)) ok = false;
    // The close runs even after a failure, to release the file, but then leaves the earlier error
    // standing.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok;
}
