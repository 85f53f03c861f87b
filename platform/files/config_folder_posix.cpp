// The settings folder and the kept game's on a POSIX system, by the XDG
// base directory rules.
#include <cstdlib>

#include "platform/files/files.h"

// Works out the user's settings and data folders from environment variables alone.
// ProcessUserEnvironment's result feeds both folder functions, which only join strings and never
// ask the disk, so a folder they return need not exist.
UserEnvironment ProcessUserEnvironment()
{
    // These are getenv's own pointers, not copies: a later setenv or putenv of the same names can
    // invalidate them.
    return UserEnvironment{std::getenv("XDG_CONFIG_HOME"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), nullptr};
}

std::string ConfigFolder(const UserEnvironment& environment)
{
    // A relative or empty value counts as unset: "conf" here with HOME "/home/u" gives
    // "/home/u/.config/tolvane".
    if (environment.xdgConfigHome != nullptr && environment.xdgConfigHome[0] == '/') {
        return std::string(environment.xdgConfigHome) + "/tolvane";
    }
    if (environment.home != nullptr && environment.home[0] == '/') {
        return std::string(environment.home) + "/.config/tolvane";
    }
    return "";
}

const char* ConfigFolderUnset()
{
    return "neither XDG_CONFIG_HOME nor HOME is set";
}

std::string DataHomeFolder(const UserEnvironment& environment)
{
    if (environment.xdgDataHome != nullptr && environment.xdgDataHome[0] == '/') {
        return std::string(environment.xdgDataHome) + "/tolvane";
    }
    if (environment.home != nullptr && environment.home[0] == '/') {
        return std::string(environment.home) + "/.local/share/tolvane";
    }
    return "";
}

const char* DataHomeFolderUnset()
{
    return "neither XDG_DATA_HOME nor HOME is set";
}
