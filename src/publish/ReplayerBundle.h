#pragma once
// The replayer as a show carries it: "Start.exe", the Qt settings file "qt.conf" beside it (no longer
// read: the replayer's Qt configuration is built into it) and the folder "StartLibs" with every
// library and Qt plugin it loads that a Linux desktop does not bring itself. The build lays these out
// in the program folder's Elements; publishing copies them beside every show that includes the
// replayer, and the single-file show packs them.

#include <string>
#include <vector>

namespace vl {

inline constexpr const char* kReplayerFile = "Start.exe";
inline constexpr const char* kReplayerQtConf = "qt.conf";
inline constexpr const char* kReplayerLibraryFolder = "StartLibs";

// What another computer needs to play a show that carries its replayer, in words for the user: a
// 64-bit (x86-64) Linux desktop with X11 or XWayland, which brings the libraries the show leaves to
// it, and at least the C library the replayer was built against.
std::string ReplayerNeeds();

// The regular files below `folder`, as names relative to it joined by "/" and prefixed with `prefix`,
// sorted. Symbolic links and anything else that is not a file or folder are left out; links are never
// followed. Raises EFOpenError naming the folder when it cannot be listed.
std::vector<std::string> FilesBelow(const std::string& folder, const std::string& prefix);

// The bundle's files as names relative to `elements`: the replayer, its "qt.conf", then every file of
// its library folder. Raises EFOpenError naming what is missing: a show without its libraries would
// play only where Vellumark is installed.
std::vector<std::string> ReplayerBundleFiles(const std::string& elements);

// Makes the folders that the relative `name` needs below `destFolder`. A folder already there must be
// a folder, not a link to one. Raises EFCreateError naming the folder.
void MakeFoldersFor(const std::string& destFolder, const std::string& name);

}  // namespace vl
