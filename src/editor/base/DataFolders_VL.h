#pragma once
// Where the authoring program writes its own files: the "Data" folder, the repository, the global
// defaults and "JobLog.txt" sit in the program folder when it is the program's own writable folder (a
// build or a private copy), else in $XDG_DATA_HOME/Vellumark (default ~/.local/share/Vellumark); the
// thumbnail cache then goes to $XDG_CACHE_HOME/Vellumark (default ~/.cache/Vellumark).
//
// An installed program folder is shared and read-only by its nature, whoever runs the program: it
// holds the marker file kInstalledMarker, and the program never writes there, even when the user
// could (root can write anywhere).

#include <string>

// The marker file of an installed program folder, written by the installation.
inline constexpr const char* kInstalledMarker = "Installed.txt";

// Whether the folder appDir is an installed program folder (it holds kInstalledMarker).
bool IsInstalledProgramFolder(const std::string& appDir);

// The folder for the program's written files, without trailing "/". When AppDirWritable is false:
// XdgDataHome + "/Vellumark", or Home + "/.local/share/Vellumark" when XdgDataHome is empty or not
// absolute (the XDG rule); a missing home gives "/tmp/Vellumark".
std::string ChooseWritableRoot(const std::string& appDir, bool appDirWritable, const std::string& xdgDataHome,
                               const std::string& home);

// The folder for the program's cache, without trailing "/", by the same rule below $XDG_CACHE_HOME
// (default Home + "/.cache"); a missing home gives "/tmp/Vellumark".
std::string ChooseCacheRoot(const std::string& appDir, bool appDirWritable, const std::string& xdgCacheHome,
                            const std::string& home);

// Whether this process writes into its program folder: the folder exists, is not an installed one,
// and the user may create files in it.
bool ProgramFolderIsWritable();

// ChooseWritableRoot for this process. The chosen folder is not created here.
std::string WritableRoot();

// The user's own data folder, whatever the program folder allows: ChooseWritableRoot as for a
// read-only program folder. What belongs to one user and must outlive the program folder being
// shared or replaced (recovery copies) goes here. Not created here.
std::string UserDataRoot();

// ChooseCacheRoot for this process. The chosen folder is not created here.
std::string CacheRoot();

// WritableRoot() + "/JobLog.txt".
std::string JobLogFileName();
