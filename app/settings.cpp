// Reading and writing the settings file: a few "name value" lines.
#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

// A settings file is a few dozen bytes; anything much larger is not one.
constexpr size_t MaxSettingsBytes = 4096;
constexpr int32_t MaxWindowSide = 16384;

std::string Errno(int error)
{
    return std::strerror(error);
}

// A whole number within [low, high], nothing else on the word.
bool ParseSide(const std::string& word, int32_t low, int32_t high, int32_t& value)
{
    if (word.empty() || word.size() > 6) return false;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
    }
    const long parsed = std::strtol(word.c_str(), nullptr, 10);
    if (parsed < low || parsed > high) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

bool Parse(const std::string& text, WindowShape& shape, std::string& reason)
{
    WindowShape read{0, 0, false};
    bool haveWidth = false, haveHeight = false, haveFullscreen = false;
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string name, value, extra;
        if (!(words >> name)) continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (!(words >> value) || (words >> extra)) {
            reason = where + "not a name and one value";
            return false;
        }
        if (name == "width" || name == "height") {
            const bool width = name == "width";
            const int32_t low = width ? MinWindowWidth : MinWindowHeight;
            bool& have = width ? haveWidth : haveHeight;
            have = ParseSide(value, low, MaxWindowSide, width ? read.width : read.height);
            if (!have) {
                reason = where + "the " + name + " is not a number from " + std::to_string(low) + " to " +
                         std::to_string(MaxWindowSide);
                return false;
            }
        } else if (name == "fullscreen") {
            if (value != "0" && value != "1") {
                reason = where + "fullscreen is neither 0 nor 1";
                return false;
            }
            read.fullscreen = value == "1";
            haveFullscreen = true;
        }
        // Other names may come from a later version of the game; they are
        // passed over.
    }
    if (!haveWidth || !haveHeight || !haveFullscreen) {
        reason = std::string("no ") + (!haveWidth ? "width" : !haveHeight ? "height" : "fullscreen") + " line";
        return false;
    }
    shape = read;
    return true;
}

// Creates every folder of the path that is missing, private to the user
// as the XDG rules ask for a configuration folder.
bool MakeFolders(const std::string& folder, std::string& reason)
{
    for (size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            reason = "cannot create " + part + ": " + Errno(errno);
            return false;
        }
    }
    return true;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::string SettingsPath(const char* xdgConfigHome, const char* home)
{
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return std::string(xdgConfigHome) + "/tolvane/settings";
    }
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.config/tolvane/settings";
    }
    return "";
}

SettingsRead LoadSettings(const std::string& path, WindowShape& shape, std::string& reason)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return SettingsRead::Missing;
        reason = Errno(errno);
        return SettingsRead::Ignored;
    }
    struct stat info {};
    std::string text;
    bool ok = false;
    if (fstat(fd, &info) != 0) {
        reason = Errno(errno);
    } else if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
    } else if (static_cast<size_t>(info.st_size) > MaxSettingsBytes) {
        reason = "larger than any settings file";
    } else {
        char buffer[MaxSettingsBytes + 1];
        ssize_t got = 0;
        size_t total = 0;
        while ((got = read(fd, buffer + total, sizeof buffer - total)) > 0 || (got < 0 && errno == EINTR)) {
            if (got > 0) total += static_cast<size_t>(got);
            if (total == sizeof buffer) break;
        }
        if (got < 0) {
            reason = Errno(errno);
        } else if (total > MaxSettingsBytes) {
            reason = "larger than any settings file";
        } else {
            text.assign(buffer, total);
            ok = Parse(text, shape, reason);
        }
    }
    close(fd);
    return ok ? SettingsRead::Loaded : SettingsRead::Ignored;
}

bool SaveSettings(const std::string& path, const WindowShape& shape, std::string& reason)
{
    const size_t slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) {
        reason = "no folder for the settings (neither XDG_CONFIG_HOME nor HOME is set)";
        return false;
    }
    if (slash > 0 && !MakeFolders(path.substr(0, slash), reason)) return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkstemp(&temporary[0]);
    if (fd < 0) {
        reason = "cannot write in " + path.substr(0, slash) + ": " + Errno(errno);
        return false;
    }
    std::ostringstream text;
    text << "# Tolvane's window when the game last ended.\n"
         << "width " << (shape.width > MinWindowWidth ? shape.width : MinWindowWidth) << "\nheight "
         << (shape.height > MinWindowHeight ? shape.height : MinWindowHeight) << "\nfullscreen " << (shape.fullscreen ? 1 : 0)
         << "\n";
    const bool written = WriteAll(fd, text.str()) && fsync(fd) == 0;
    const int writeError = errno;
    const bool closed = close(fd) == 0;
    if (!written || !closed) {
        reason = "cannot write " + temporary + ": " + Errno(written ? errno : writeError);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path + ": " + Errno(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}
