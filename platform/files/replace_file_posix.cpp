// Writing a file beside its place and renaming it there, and making the
// folders it goes in, with mkstemp, fsync, rename and mkdir.
#include "platform/files/files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>

#include "platform/files/file_steps.h"

namespace {

// As many links in a row as the system itself follows.
constexpr int MaxLinks = 40;
// A new file of ours this much older than now is left from a run that
// ended in the middle of a write.
constexpr time_t StaleSeconds = 60;

// Where a chain of symbolic links at path ends, whether or not anything
// stands there yet: a link to a file still to be written names it. False
// with the system's error number when a link cannot be read or the chain
// does not end.
bool FollowLinks(const std::string& path, std::string& target, int& error)
{
    target = path;
    for (int hops = 0; hops <= MaxLinks; ++hops) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        char buffer[PATH_MAX];
        const ssize_t length = readlink(target.c_str(), buffer, sizeof buffer);
        if (length < 0) {
            error = errno;
            return false;
        }
        if (static_cast<size_t>(length) == sizeof buffer) {
            error = ENAMETOOLONG;
            return false;
        }
        const std::string next(buffer, static_cast<size_t>(length));
        const size_t slash = target.rfind('/');
        target = next[0] == '/' || slash == std::string::npos ? next : target.substr(0, slash + 1) + next;
    }
    error = ELOOP;
    return false;
}

bool Fail(ReplaceFailure& failure, ReplaceStep step, int error)
{
    failure.step = step;
    failure.error = error;
    return false;
}

bool SyncFile(std::FILE* file, int& error)
{
    if (fsync(fileno(file)) == 0) return true;
    error = errno;
    return false;
}


}  // namespace

bool ReplaceFile(const char* path, const FileReplacement& how, bool (*write)(std::FILE* file, void* user),
                 void* user, ReplaceFailure& failure)
{
    failure = ReplaceFailure{ReplaceStep::Done, 0, ""};
    std::string target = path;
    struct stat info {};
    if (how.intoNonRegular && stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        std::FILE* file = std::fopen(path, "wb");
        if (file == nullptr) return Fail(failure, ReplaceStep::Create, errno);
        int error = 0;
        if (!WriteAndClose(file, false, SyncFile, write, user, error)) return Fail(failure, ReplaceStep::Write, error);
        return true;
    }
    if (how.throughLinks) {
        int error = 0;
        if (!FollowLinks(path, target, error)) return Fail(failure, ReplaceStep::Resolve, error);
    }
    // A link itself is replaced when it is not followed; anything else
    // that is no regular file stays.
    if (lstat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
        return Fail(failure, ReplaceStep::NotRegular, 0);
    }
    if (how.temporaryName != nullptr) {
        const size_t slash = target.rfind('/');
        failure.temporary =
            (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + how.temporaryName;
    } else {
        failure.temporary = target + ".XXXXXX";
    }
    const int fd = mkstemp(&failure.temporary[0]);
    if (fd < 0) {
        // No new file was made: none is named.
        const int error = errno;
        failure.temporary.clear();
        return Fail(failure, ReplaceStep::Create, error);
    }
    if (!how.privateFile) {
        // mkstemp makes the file private; this one is as readable as any
        // file the user writes.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        const int error = errno;
        close(fd);
        unlink(failure.temporary.c_str());
        return Fail(failure, ReplaceStep::Create, error);
    }
    int error = 0;
    if (!WriteAndClose(file, how.sync, SyncFile, write, user, error)) {
        unlink(failure.temporary.c_str());
        return Fail(failure, ReplaceStep::Write, error);
    }
    if (std::rename(failure.temporary.c_str(), target.c_str()) != 0) {
        const int renameError = errno;
        unlink(failure.temporary.c_str());
        return Fail(failure, ReplaceStep::Rename, renameError);
    }
    return true;
}

bool MakePrivateFolders(const std::string& folder, std::string& failed, int& error)
{
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            failed = part;
            error = errno;
            return false;
        }
    }
    return true;
}

void RemoveStaleSiblings(const std::string& temporary)
{
    const size_t slash = temporary.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : temporary.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? temporary : temporary.substr(slash + 1);
    if (name.size() < 6) return;
    const std::string prefix = name.substr(0, name.size() - 6);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string other = entry->d_name;
        if (other.size() != name.size() || other == name || other.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string path = (slash == std::string::npos ? std::string() : folder) + other;
        struct stat info {};
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
            now - info.st_mtime > StaleSeconds) {
            unlink(path.c_str());
        }
    }
    closedir(dir);
}
