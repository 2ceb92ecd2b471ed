#include "editor/base/PastedPictures_VL.h"

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kPrefix = "VellumarkInMemoryPictures-";

// The process id in a folder name, or -1 when the name is not one of ours.
long PidOfFolder(const std::string& name) {
  if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
  long pid = 0;
  for (size_t i = kPrefix.size(); i < name.size(); ++i) {
    const char c = name[i];
    if (c < '0' || c > '9' || pid > 100000000) return -1;
    pid = pid * 10 + (c - '0');
  }
  return pid > 0 ? pid : -1;
}
}  // namespace

int RemoveDeadPastedPictureFolders(const std::string& tempDir, const std::function<bool(long)>& isAlive) {
  std::error_code error;
  fs::directory_iterator it(tempDir, error);
  if (error) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const long pid = PidOfFolder(entry.path().filename().string());
    if (pid < 0 || !entry.is_directory(error) || entry.is_symlink(error) || isAlive(pid)) continue;
    if (fs::remove_all(entry.path(), error) != static_cast<std::uintmax_t>(-1) && !error) ++removed;
  }
  return removed;
}

bool ProcessIsAlive(long pid) {
  if (pid <= 0) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}
