// The settings the game keeps between runs: the window's size and whether
// it was fullscreen or maximised (the size being the one it comes back
// to), and the player's options (app/play/options.h), in $XDG_CONFIG_HOME/tolvane/settings (by default
// ~/.config/tolvane/settings; on Windows %APPDATA%\Tolvane\settings), read
// at start-up and written when the game ends.
#pragma once

#include <string>
#include <vector>

#include "app/play/options.h"

#include "platform/files/files.h"
#include "platform/window/window.h"

// The settings file's path, "settings" in the system's configuration
// folder for the environment (platform/files/files.h). Empty when the
// environment gives no folder.
std::string SettingsPath(const UserEnvironment& environment);

enum class SettingsRead { Loaded, Missing, Ignored };

// Reads the settings file into shape. Missing: there is none (a first
// start). Ignored: it cannot be read or makes no sense, and why is in
// reason (one line); shape is left alone then.
SettingsRead LoadSettings(const std::string& path, WindowShape& shape, std::string& reason);
// The same, and the options' lines into options. Each option the file has
// no line for keeps the value options holds (a file from before the
// options were kept reads as their defaults); a bad value keeps it too and
// is one line in warnings ("line N: ..."). The options are read whenever
// the file can be read, even when its window lines make no sense.
SettingsRead LoadSettings(const std::string& path, WindowShape& shape, Options& options,
                          std::vector<std::string>& warnings, std::string& reason);
// The options' lines of a settings file's text, as above.
void ParseOptions(const std::string& text, Options& options, std::vector<std::string>& warnings);

// Writes the settings whole: into a new file beside the old one, which
// then takes the old one's place, so that the file is always either the
// old or the new one. Creates the folders on the way. False with reason
// set when it cannot. The options written are g_options, or options.
bool SaveSettings(const std::string& path, const WindowShape& shape, std::string& reason);
bool SaveSettings(const std::string& path, const WindowShape& shape, const Options& options, std::string& reason);
