// Reading and writing the settings file: a few "name value" lines.
#include "app/keep/settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

#include "platform/files/files.h"

namespace {

// A settings file is a few dozen bytes; anything much larger is not one.
constexpr size_t MaxSettingsBytes = 4096;
constexpr int32_t MaxWindowSide = 16384;

// The system's reason; a write that failed without one (a write that
// took no byte) says so instead of "Success".
std::string Errno(int error)
{
    return error != 0 ? std::strerror(error) : "nothing was written, and the system gave no reason";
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

// The options' lines, which the window's part of the file passes over.
bool IsOptionName(const std::string& name)
{
    return name == "speed" || name == "sound" || name == "frame-rate";
}

// One line of the settings text, its comment (from '#' on) left out: its
// number, its first word, the word after it and whether that is the only
// one after the name.
struct SettingsLine {
    int32_t number;
    std::string name;
    std::string value;
    bool oneValue;
};

// Hands each line that holds a word to each, in order, until it returns
// false; whether none did.
template <typename Each>
bool ForEachLine(const std::string& text, Each each)
{
    std::istringstream lines(text);
    std::string line;
    int32_t number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        SettingsLine read{number, {}, {}, false};
        std::string extra;
        if (!(words >> read.name)) continue;
        read.oneValue = static_cast<bool>(words >> read.value) && !(words >> extra);
        if (!each(read)) return false;
    }
    return true;
}

std::string Where(const SettingsLine& line)
{
    return "line " + std::to_string(line.number) + ": ";
}

bool Parse(const std::string& text, WindowShape& shape, std::string& reason)
{
    WindowShape read{0, 0, false, false};
    bool haveWidth = false, haveHeight = false, haveFullscreen = false;
    const bool parsed = ForEachLine(text, [&](const SettingsLine& line) {
        const std::string& name = line.name;
        const std::string& value = line.value;
        if (IsOptionName(name)) return true;
        const std::string where = Where(line);
        if (!line.oneValue) {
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
        } else if (name == "maximised") {
            // Files from before the window could come back maximised have
            // no such line: not maximised.
            if (value != "0" && value != "1") {
                reason = where + "maximised is neither 0 nor 1";
                return false;
            }
            read.maximised = value == "1";
        }
        // Other names may come from a later version of the game; they are
        // passed over.
        return true;
    });
    if (!parsed) return false;
    if (!haveWidth || !haveHeight || !haveFullscreen) {
        reason = std::string("no ") + (!haveWidth ? "width" : !haveHeight ? "height" : "fullscreen") + " line";
        return false;
    }
    shape = read;
    return true;
}

bool ParseOnOff(const std::string& value, bool& on)
{
    if (value != "on" && value != "off") return false;
    on = value == "on";
    return true;
}

// Writes the settings text.
bool WriteText(std::FILE* file, void* user)
{
    const std::string& text = *static_cast<const std::string*>(user);
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

}  // namespace

void ParseOptions(const std::string& text, Options& options, std::vector<std::string>& warnings)
{
    ForEachLine(text, [&](const SettingsLine& line) {
        const std::string& name = line.name;
        if (!IsOptionName(name)) return true;
        const std::string where = Where(line);
        if (name == "speed") {
            if (!line.oneValue || !ParseSpeed(line.value.c_str(), options.speed)) {
                options.speed = Options{}.speed;
                warnings.push_back(where + "speed is not normal, fast or instant; the speed is normal");
            }
        } else {
            const bool sound = name == "sound";
            bool& on = sound ? options.sound : options.frameRate;
            if (!line.oneValue || !ParseOnOff(line.value, on)) {
                on = sound ? Options{}.sound : Options{}.frameRate;
                warnings.push_back(where + name + " is neither on nor off; it is " + (on ? "on" : "off"));
            }
        }
        return true;
    });
}

std::string SettingsPath(const UserEnvironment& environment)
{
    const std::string folder = ConfigFolder(environment);
    return folder.empty() ? "" : JoinPath(folder, "settings");
}

SettingsRead LoadSettings(const std::string& path, WindowShape& shape, std::string& reason)
{
    Options options;
    std::vector<std::string> warnings;
    return LoadSettings(path, shape, options, warnings, reason);
}

SettingsRead LoadSettings(const std::string& path, WindowShape& shape, Options& options,
                          std::vector<std::string>& warnings, std::string& reason)
{
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile(path.c_str(), MaxSettingsBytes, bytes);
    switch (read.status) {
    case FileReadStatus::Missing:
        return SettingsRead::Missing;
    case FileReadStatus::Failed:
        reason = Errno(read.error);
        return SettingsRead::Ignored;
    case FileReadStatus::NotRegular:
        reason = "not a regular file";
        return SettingsRead::Ignored;
    case FileReadStatus::TooLarge:
        reason = "larger than any settings file";
        return SettingsRead::Ignored;
    case FileReadStatus::Read:
    case FileReadStatus::Shrank:
        break;
    }
    const std::string text(bytes.begin(), bytes.end());
    ParseOptions(text, options, warnings);
    return Parse(text, shape, reason) ? SettingsRead::Loaded : SettingsRead::Ignored;
}

bool SaveSettings(const std::string& path, const WindowShape& shape, std::string& reason)
{
    return SaveSettings(path, shape, g_options, reason);
}

bool SaveSettings(const std::string& path, const WindowShape& shape, const Options& options, std::string& reason)
{
    const std::filesystem::path file = std::filesystem::u8path(path);
    if (path.empty() || !file.has_parent_path()) {
        reason = std::string("no folder for the settings (") + ConfigFolderUnset() + ")";
        return false;
    }
    const std::string folder = file.parent_path().u8string();
    std::string failedFolder;
    int error = 0;
    if (file.parent_path() != file.root_path() && !MakePrivateFolders(folder, failedFolder, error)) {
        reason = "cannot create " + failedFolder + ": " + Errno(error);
        return false;
    }
    std::ostringstream text;
    text << "# Tolvane's window when the game last ended, and the player's options.\n"
         << "width " << (shape.width > MinWindowWidth ? shape.width : MinWindowWidth) << "\nheight "
         << (shape.height > MinWindowHeight ? shape.height : MinWindowHeight) << "\nfullscreen " << (shape.fullscreen ? 1 : 0)
         << "\nmaximised " << (shape.maximised ? 1 : 0) << "\nspeed " << SpeedName(options.speed)
         << "\nsound " << (options.sound ? "on" : "off") << "\nframe-rate " << (options.frameRate ? "on" : "off")
         << "\n";
    std::string content = text.str();
    // The configuration folder is private, and so is the file; it is on the
    // disk before it takes the old one's place. A settings file that is a
    // link (to a folder of dotfiles) stays one: the file it names is
    // replaced. The new file's name is one no player gives a file, so that
    // what a save killed halfway left beside it can go.
    const FileReplacement how{"settings.new-XXXXXX", true, true, true, false};
    ReplaceFailure failure;
    if (ReplaceFile(path.c_str(), how, WriteText, &content, failure)) {
        RemoveStaleSiblings(failure.temporary);
        return true;
    }
    switch (failure.step) {
    case ReplaceStep::Write:
        reason = "cannot write " + failure.temporary + ": " + Errno(failure.error);
        break;
    case ReplaceStep::Rename:
        reason = "cannot replace " + path + ": " + Errno(failure.error);
        break;
    case ReplaceStep::NotRegular:
        reason = path + " is not a regular file";
        break;
    default:
        reason = "cannot write in " + folder + ": " + Errno(failure.error);
        break;
    }
    return false;
}
