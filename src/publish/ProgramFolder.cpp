#include "publish/ProgramFolder.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "pool/RootOwner.h"

namespace fs = std::filesystem;

namespace vl {
namespace {

// More links than any real path has; beyond it the path is taken for a loop.
constexpr int kMaxLinks = 40;

bool IsOwnOrRoots(uid_t owner) {
  return owner == ::geteuid() || IsRootOwner(owner);
}

// Whether a user other than this one and root belongs to `group`: one listed as its member, or one
// whose own group it is. A user's private group (one member, the user) lets nobody else in.
bool GroupHasOthers(gid_t group) {
  std::vector<char> buffer(16384);
  struct group entry {};
  struct group* found = nullptr;
  int error = 0;
  while ((error = ::getgrgid_r(group, &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
    buffer.resize(buffer.size() * 2);
  // A group the system does not name: who is in it cannot be told.
  if (error != 0 || found == nullptr) return true;
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member) {
    const struct passwd* user = ::getpwnam(*member);
    if (user == nullptr || !IsOwnOrRoots(user->pw_uid)) return true;
  }
  bool others = false;
  ::setpwent();
  while (const struct passwd* user = ::getpwent())
    if (user->pw_gid == group && !IsOwnOrRoots(user->pw_uid)) {
      others = true;
      break;
    }
  ::endpwent();
  return others;
}

// Why other users may rename what the folder `path` (details in `info`) holds; "" when they may not.
// `onTheWay` when it lies above the folder the programs go into.
std::string FolderProblem(const std::string& path, const struct stat& info, bool onTheWay) {
  if (!IsOwnOrRoots(info.st_uid) && !(onTheWay && MayLieOnTheWay(info.st_uid, info.st_mode)))
    return "the folder \"" + path + "\" belongs to another user, who may rename anything in it";
  const bool othersWrite =
      (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && GroupHasOthers(info.st_gid));
  if (othersWrite && (info.st_mode & S_ISVTX) == 0)
    return "other users may write in the folder \"" + path +
           "\", which is not sticky (as /tmp is), so they may rename anything in it";
  return {};
}

std::string Refusal(const std::string& folder, const std::string& problem) {
  return "The replayer is not written into \"" + folder + "\": " + problem +
         ", and put their own files in the place of the show's replayer and its libraries, which would "
         "run as whoever starts the show. Choose a folder that only you may change.";
}

// Puts the parts of `path` on `pending` so that its first part is taken next.
void PushParts(const fs::path& path, std::vector<std::string>& pending) {
  std::vector<std::string> parts;
  for (const fs::path& part : path.relative_path()) parts.push_back(part.string());
  pending.insert(pending.end(), parts.rbegin(), parts.rend());
}

}  // namespace

std::string ProgramFolderRefusal(const std::string& folder) {
  std::error_code error;
  const fs::path absolute = fs::absolute(folder, error);
  if (error) return {};
  // Walked from the root one part at a time, links resolved by hand, so that every folder the path
  // passes through is judged, those a link leads through included; `current` never holds a link.
  std::vector<std::string> pending;
  PushParts(absolute, pending);
  fs::path current = "/";
  struct stat info {};
  if (::stat("/", &info) != 0) return {};
  if (std::string problem = FolderProblem("/", info, !pending.empty()); !problem.empty())
    return Refusal(folder, problem);
  int links = 0;
  while (!pending.empty()) {
    const std::string name = pending.back();
    pending.pop_back();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      current = current.parent_path();
      continue;
    }
    const fs::path next = current / name;
    if (::lstat(next.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) {
      // A link whose owner the namespace does not map is root's as often as not (/lib in a sandbox);
      // only whoever may write its folder, judged already, can replace it.
      if (!IsOwnOrRoots(info.st_uid) && !IsUnmappedOwner(info.st_uid))
        return Refusal(folder, "the symbolic link \"" + next.string() +
                                   "\" belongs to another user, who may point it elsewhere");
      const fs::path target = fs::read_symlink(next, error);
      if (error || ++links > kMaxLinks) return {};
      if (target.is_absolute()) current = "/";
      PushParts(target, pending);
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return {};
    if (std::string problem = FolderProblem(next.string(), info, !pending.empty()); !problem.empty())
      return Refusal(folder, problem);
    current = next;
  }
  return {};
}

}  // namespace vl
