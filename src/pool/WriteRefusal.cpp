/*
 * Turns the errno of a failed write into text that says what was refused. Only EPERM and EACCES
 * get an explanation, found by probing the target's folder with stat, lstat and access. Every
 * other error, or a folder that cannot be stat'ed, gives strerror's text alone.
 */
#include "pool/WriteRefusal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vl {

std::string WriteRefusalReason(const std::string& target, int error) {
  const std::string system = std::strerror(error);
  if (error != EPERM && error != EACCES) return system;
  const std::filesystem::path path(target);
  // A bare file name lies in the working folder, so "." is probed.
  const std::string folder = path.has_parent_path() ? path.parent_path().string() : std::string(".");
  struct stat folderInfo {};
  struct stat fileInfo {};
  if (::stat(folder.c_str(), &folderInfo) != 0) return system;
  if (error == EPERM && (folderInfo.st_mode & S_ISVTX) != 0 && ::lstat(target.c_str(), &fileInfo) == 0 &&
      fileInfo.st_uid != ::geteuid() && folderInfo.st_uid != ::geteuid())
    return "\"" + target + "\" belongs to another user, and in its folder \"" + folder +
           "\" (sticky, like /tmp) only a file's owner may replace it. (" + system + ")";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "The folder \"" + folder + "\" may not be written by this user. (" + system + ")";
  return system;
}

std::string NotReplaceableReason(const std::string& target) {
  struct stat info {};
  // A link itself is what a rename replaces; writers that follow links judge the link's end.
  if (::lstat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) return {};
  if (S_ISDIR(info.st_mode)) return std::strerror(EISDIR);
  return "\"" + target + "\" is not a regular file";
}

}  // namespace vl
