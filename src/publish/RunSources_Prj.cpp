/*
 * Keeps a list of files identified by device and inode. Add records each regular file once, and
 * CheckTarget looks a target up the same way, raising when it matches.
 */
#include "publish/RunSources_Prj.h"

#include <sys/stat.h>

#include "pool/Exceptions.h"

void TRunSources::Clear() {
  files_.clear();
}

void TRunSources::Add(const std::string& path) {
  struct stat info {};
  // stat follows links, so the file recorded is the link's target; missing, unreadable or
  // non-regular paths are dropped silently.
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  // A second path to an already recorded file keeps the first path.
  if (Find(info) == nullptr) files_.push_back({info.st_dev, info.st_ino, path});
}

const TRunSources::File* TRunSources::Find(const std::string& path) const {
  struct stat info {};
  // A target that does not exist yet matches nothing, so it passes.
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return nullptr;
  return Find(info);
}

const TRunSources::File* TRunSources::Find(const struct stat& info) const {
  for (const File& file : files_)
    if (file.device == info.st_dev && file.inode == info.st_ino) return &file;
  return nullptr;
}

bool TRunSources::Contains(const std::string& path) const {
  return Find(path) != nullptr;
}

void TRunSources::CheckTarget(const std::string& target) const {
  const File* source = Find(target);
  if (source == nullptr) return;
  std::string message = "The output file \"" + target + "\" would replace ";
  // When the target is another name for the recorded file, the message names both.
  message += source->path == target ? std::string("a file") : "\"" + source->path + "\", a file";
  message += " that the slide show uses. Nothing was written over it; choose another destination folder.";
  throw Exception(message);
}
