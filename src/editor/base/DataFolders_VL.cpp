/*
 * Picks the folders the program writes to. The Choose functions are pure: given the program
 * folder, whether it may be written, an XDG variable and HOME, they return either the program
 * folder or a Vellumark folder below the user's XDG or home folder. WritableRoot, CacheRoot and
 * UserDataRoot feed them from this process's environment and program folder on every call, so
 * nothing is cached. UserDataRoot passes false, so it always takes the user branch.
 */
#include "editor/base/DataFolders_VL.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "pool/kestroEssentials.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives "", which sends UserRoot to its fallbacks.
  return value ? value : "";
}

// Folder + "/Vellumark" below the XDG folder given, or below Home + homeRelative when the XDG value
// is empty or not absolute; "/tmp/Vellumark" without a home.
std::string UserRoot(const std::string& xdgFolder, const std::string& home, const std::string& homeRelative) {
  // A relative value such as XDG_CACHE_HOME=cache fails this test and falls through to HOME +
  // "/.cache".
  if (!xdgFolder.empty() && xdgFolder.front() == '/') return xdgFolder + "/Vellumark";
  if (!home.empty()) return home + homeRelative + "/Vellumark";
  return "/tmp/Vellumark";
}

}  // namespace

bool IsInstalledProgramFolder(const std::string& appDir) {
  std::error_code error;
  // The error_code overload makes an unreadable folder count as not installed instead of throwing.
  return !appDir.empty() && std::filesystem::exists(appDir + "/" + kInstalledMarker, error);
}

std::string ChooseWritableRoot(const std::string& appDir, bool appDirWritable, const std::string& xdgDataHome,
                               const std::string& home) {
  return appDirWritable ? appDir : UserRoot(xdgDataHome, home, "/.local/share");
}

std::string ChooseCacheRoot(const std::string& appDir, bool appDirWritable, const std::string& xdgCacheHome,
                            const std::string& home) {
  return appDirWritable ? appDir : UserRoot(xdgCacheHome, home, "/.cache");
}

bool ProgramFolderIsWritable() {
  const std::string appDir = ksEssentials().AppDir();
  // Creating files in a folder needs both write and search permission, hence W_OK | X_OK.
  return !appDir.empty() && !IsInstalledProgramFolder(appDir) && ::access(appDir.c_str(), W_OK | X_OK) == 0;
}

std::string WritableRoot() {
  return ChooseWritableRoot(ksEssentials().AppDir(), ProgramFolderIsWritable(), Env("XDG_DATA_HOME"),
                            Env("HOME"));
}

std::string CacheRoot() {
  return ChooseCacheRoot(ksEssentials().AppDir(), ProgramFolderIsWritable(), Env("XDG_CACHE_HOME"),
                         Env("HOME"));
}

std::string UserDataRoot() {
  return ChooseWritableRoot(std::string(), false, Env("XDG_DATA_HOME"), Env("HOME"));
}

std::string JobLogFileName() {
  return WritableRoot() + "/JobLog.txt";
}
