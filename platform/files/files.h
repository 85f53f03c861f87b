// Files as the game uses them: where its data files lie (the tile sheet,
// the scaled sheets and the icons, all in one folder: the folders
// searched, in order, and the one the process chose at start-up), reading
// a whole file under a size cap, writing a file beside its place and
// renaming it there, making the folders a file goes in, and setting a
// damaged file aside.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What a search looks at. Empty strings stand for unset variables or an
// unknown working directory or executable.
struct DataSearch {
    std::string workingDir;
    std::string exePath;  // the executable itself, symbolic links resolved
    std::string xdgDataHome;
    std::string xdgDataDirs;
    std::string home;
    bool (*exists)(const std::string& path);
    // The source tree's resources/ of the build that made the executable,
    // which a CMake build folder anywhere holds its data in; empty for
    // resources/ beside the build folder.
    std::string buildResources;
};

// The folders to search, in order, each once. On POSIX systems: the working
// directory; beside the executable, the source tree's resources/ when it
// runs from a CMake build folder (wherever that lies), else the installed
// <prefix>/share/tolvane; then $XDG_DATA_HOME/tolvane and each
// $XDG_DATA_DIRS entry's tolvane/, with the defaults of the XDG base
// directory rules when they are unset or empty. On Windows: <exe dir>\data,
// then the working directory.
std::vector<std::string> DataFolders(const DataSearch& search);
// The first of those folders that holds file; empty when none does.
std::string FindDataFolder(const DataSearch& search, const char* file);

// This process's search: its working directory, /proc/self/exe and its
// environment.
DataSearch ProcessDataSearch();

// Whether a path starts from the file system's root: "/" on POSIX
// systems; a drive's root ("C:\\") or a share ("\\\\server\\share") on
// Windows, where "C:games" is relative to the drive's working directory.
bool IsAbsolutePath(const std::string& path);
// The process's working directory, absolute; empty when it cannot be told.
std::string WorkingFolder();
// Whether this process may read the file at path.
bool Readable(const char* path);

// The folder holding the game's data, absolute; empty until FindGameData
// has run, and then files are taken from the working directory.
extern std::string g_dataFolder;
// Chooses g_dataFolder, the first folder of the search holding the tile
// sheet. False when there is none, with one line in message naming every
// folder tried.
bool FindGameData(const DataSearch& search, std::string& message);
// name in folder, with the system's separator, normalised; UTF-8 in and
// out on every system.
std::string JoinPath(const std::string& folder, const char* name);
// The path of a data file in g_dataFolder ("tile.pdn", "icon32.png").
std::string DataFile(const char* name);

// The environment's variables that say where a user's own files go, as
// UTF-8; null for unset.
struct UserEnvironment {
    const char* xdgConfigHome;
    const char* xdgDataHome;
    const char* home;
    const char* appData;  // %APPDATA%, Windows' folder for a user's own files
};
// This process's, read once (as UTF-8 from the wide environment on Windows).
UserEnvironment ProcessUserEnvironment();
// The folder the game keeps its settings in: $XDG_CONFIG_HOME/tolvane when
// that is an absolute path, else $HOME/.config/tolvane (POSIX systems);
// %APPDATA%\Tolvane (Windows). Empty when the environment gives none.
std::string ConfigFolder(const UserEnvironment& environment);
// What a user would set for ConfigFolder to find one, for a message:
// "neither XDG_CONFIG_HOME nor HOME is set".
const char* ConfigFolderUnset();
// The folder the game keeps the game in progress and the scores in:
// $XDG_DATA_HOME/tolvane when that is an absolute path, else
// $HOME/.local/share/tolvane (POSIX systems); %APPDATA%\Tolvane (Windows).
// Empty when the environment gives none.
std::string DataHomeFolder(const UserEnvironment& environment);
// What a user would set for DataHomeFolder to find one: "neither
// XDG_DATA_HOME nor HOME is set".
const char* DataHomeFolderUnset();
// The --help text's lines on this system's folders: where the game in
// progress, the scores and the settings are kept, and the variables that
// move them.
const char* FilesHelp();

// What reading a whole file came to.
enum class FileReadStatus {
    Read,        // bytes holds the file
    Missing,     // nothing at the path
    Failed,      // the system's error number in error
    NotRegular,  // a folder (directory set), a device or a pipe
    TooLarge,    // larger than the cap, by its size or by what it yielded
    Shrank,      // fewer bytes came than its size had said; bytes holds them
};

struct FileRead {
    FileReadStatus status;
    int error;       // Missing, Failed: the system's error number
    bool directory;  // NotRegular: it is a folder
    int64_t size;    // the size the file said it had when it was opened
};

// Reads the file at path whole into bytes, refusing one larger than
// maxBytes before anything is read, and again if more than that comes. A
// pipe or a device is refused without waiting on it, and the file is not
// left open in any child process.
FileRead ReadWholeFile(const char* path, int64_t maxBytes, std::vector<unsigned char>& bytes);

// How ReplaceFile writes a file.
struct FileReplacement {
    // The new file's name in the path's folder, ending in XXXXXX; null for
    // the path's own name with ".XXXXXX" after it.
    const char* temporaryName;
    bool privateFile;     // readable by the user alone, else as any file the user writes
    bool sync;            // on the disk before it takes the path's place
    bool throughLinks;    // a symbolic link at the path keeps pointing where it did, at the new file,
                          // also when nothing stands where it points yet
    bool intoNonRegular;  // a device or a pipe at the path is written into as it is
};

// NotRegular: what stands at the path, or where its links lead, is no
// regular file (a folder, a pipe, a device) and is never replaced.
enum class ReplaceStep { Done, Resolve, NotRegular, Create, Write, Rename };

// Where ReplaceFile failed: the step, the system's error number (0 when the
// writer said why itself), and the new file's path once it had one (after
// a success too: the name it had before it took the path's place).
struct ReplaceFailure {
    ReplaceStep step;
    int error;
    std::string temporary;
};

// Writes a file whole or not at all: write puts the content into a new file
// in the path's folder, which takes the path's place only once it is
// complete. write returns false on failure with errno set, or with errno 0
// when it has recorded its own reason. Nothing is removed but the new file
// of a write that failed.
bool ReplaceFile(const char* path, const FileReplacement& how, bool (*write)(std::FILE* file, void* user),
                 void* user, ReplaceFailure& failure);

// Removes the new files of earlier replacements that never took their
// path's place (a run killed in the middle of a write): the regular files of
// the user's beside temporary, named as it is but for its last six
// characters, untouched for over a minute. So a write under way in another
// process is left alone.
void RemoveStaleSiblings(const std::string& temporary);

// Creates every folder of the path that is missing, private to the user.
// False with the folder that could not be made and the system's error
// number.
bool MakePrivateFolders(const std::string& folder, std::string& failed, int& error);

// A lock on a file, held until UnlockFile or the end of the process; -1
// for none.
struct FileLock {
    intptr_t handle = -1;
};
// Locks the file at path, creating it (readable by the user alone) when it
// is missing. Two locks on one file exclude each other, within one process
// as between two. With wait it waits while another holds it; without,
// false at once with busy set. False with the system's error number when
// the file cannot be opened or locked.
bool LockFile(const std::string& path, bool wait, FileLock& lock, bool& busy, int& error);
void UnlockFile(FileLock& lock);

// Moves what is at path (a file or a folder) aside to path.bad, or
// path.bad.2 and on when that is taken, so that nothing set aside before
// is replaced. False with reason when it cannot; aside names where it went.
bool SetFileAside(const std::string& path, std::string& aside, std::string& reason);
