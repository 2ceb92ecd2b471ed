/*
 * Parses a process id out of each entry's name and asks the liveness test about it. Only entries
 * that parse, match the kind without links being followed, and belong to a gone process are
 * removed.
 */
#include "pool/RunLeftovers.h"

#include <signal.h>

#include <cerrno>
#include <filesystem>

namespace fs = std::filesystem;

namespace vl {

bool ProcessIsAlive(long pid) {
  if (pid <= 0) return false;
  // Signal 0 only probes. EPERM means the process exists but belongs to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

long ProcessIdInName(std::string_view name, std::string_view prefix, char end) {
  if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
  long pid = 0;
  std::size_t i = prefix.size();
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Caps pid near 10^9 so it stays within a long; a longer run of digits is refused.
    if (pid > 100000000) return -1;
    pid = pid * 10 + (name[i] - '0');
  }
  if (i == prefix.size() || pid <= 0) return -1;
  // With prefix "run-" and end '.', "run-42.lock" gives 42, while "run-42" and "run-42x" give -1.
  const bool ended = end == '\0' ? i == name.size() : i < name.size() && name[i] == end;
  return ended ? pid : -1;
}

int RemoveLeftoversOfDeadRuns(const std::string& folder, std::string_view prefix, char end, LeftoverKind kind,
                              const std::function<bool(long)>& isAlive) {
  std::error_code error;
  fs::directory_iterator it(folder, error);
  if (error) return 0;
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const long pid = ProcessIdInName(entry.path().filename().string(), prefix, end);
    if (pid < 0) continue;
    // symlink_status keeps a link from counting as the folder or file it points to.
    const fs::file_status status = entry.symlink_status(error);
    if (error) continue;
    const bool fits = kind == LeftoverKind::Folder ? fs::is_directory(status) : fs::is_regular_file(status);
    if (!fits || isAlive(pid)) continue;
    if (fs::remove_all(entry.path(), error) != static_cast<std::uintmax_t>(-1) && !error) ++removed;
  }
  return removed;
}

}  // namespace vl
