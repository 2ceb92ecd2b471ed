#include "pool/SharedFolderLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vl {
namespace {

namespace fs = std::filesystem;

// More hops than any real chain has; beyond it the chain is taken for a loop.
constexpr int kMaxHops = 40;

// Whether the system would follow the link `link` (its own details in `linkInfo`) for this process.
bool MayFollow(const fs::path& link, const struct stat& linkInfo) {
  const fs::path folder = link.has_parent_path() ? link.parent_path() : fs::path(".");
  struct stat folderInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0) return false;
  // Only its owner can put a link into a folder nobody else may write; sticky or not, a folder that
  // others may write holds links of whoever wrote them, its owner among them.
  if ((folderInfo.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
  return linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == 0;
}

}  // namespace

std::string FollowLinksAsSystem(const std::string& path, std::string& refused) {
  fs::path current = path;
  for (int hops = 0; hops < kMaxHops; ++hops) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current.string();
    if (!MayFollow(current, info)) {
      refused = current.string();
      return {};
    }
    std::error_code error;
    const fs::path next = fs::read_symlink(current, error);
    if (error) return current.string();
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return path;
}

std::string RefusedLinkReason(const std::string& link) {
  return "\"" + link +
         "\" is a symbolic link owned by another user in a folder others may write; it is not "
         "followed.";
}

}  // namespace vl
