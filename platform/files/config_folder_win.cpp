// The settings folder on Windows, which keeps the game in progress and the
// scores too: %APPDATA%\Tolvane, in the roaming folder of the user's
// programs, as Windows' own programs keep theirs.
#include <windows.h>

#include <cwchar>
#include <filesystem>

#include "platform/files/files.h"
#include "platform/files/files_win.h"

namespace {

// A variable of the wide environment as UTF-8; false when it is unset.
bool Variable(const wchar_t* name, std::string& value)
{
    const wchar_t* wide = _wgetenv(name);
    if (wide == nullptr) return false;
    value = std::filesystem::path(wide).u8string();
    return true;
}

}  // namespace

UserEnvironment ProcessUserEnvironment()
{
    static std::string appData;
    static const bool haveAppData = Variable(L"APPDATA", appData);
    return UserEnvironment{nullptr, nullptr, nullptr, haveAppData ? appData.c_str() : nullptr};
}

std::string ConfigFolder(const UserEnvironment& environment)
{
    // Only a folder with a drive or a share: a relative one would follow
    // the working directory.
    if (environment.appData == nullptr || !IsAbsolutePath(environment.appData)) return "";
    return JoinPath(environment.appData, "Tolvane");
}

const char* ConfigFolderUnset()
{
    return "APPDATA is not set";
}

std::string DataHomeFolder(const UserEnvironment& environment)
{
    return ConfigFolder(environment);
}

const char* DataHomeFolderUnset()
{
    return ConfigFolderUnset();
}
