#include "model/MediaPaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "pool/SystemPath.h"

namespace fs = std::filesystem;

namespace {

std::string WithSlashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The folder part of a project file's path including its final '/', "" for a bare name.
std::string FolderOf(const std::string& projectFile) {
  const std::size_t slash = projectFile.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : WithSlashes(projectFile.substr(0, slash + 1));
}

// The project file's folder as an absolute path folded as the system folds it (relative file names are
// taken from the working folder, as the file itself was opened).
fs::path AbsoluteFolderOf(const std::string& projectFile) {
  const std::string folder = FolderOf(projectFile);
  return vl::SystemAbsolutePath(folder.empty() ? fs::path(".") : fs::path(folder));
}

}  // namespace

namespace vl {

bool IsAbsoluteMediaPath(const std::string& stored) {
  if (stored.empty()) return false;
  if (stored[0] == '/' || stored[0] == '\\') return true;
  const bool letter = (stored[0] >= 'A' && stored[0] <= 'Z') || (stored[0] >= 'a' && stored[0] <= 'z');
  return stored.size() >= 2 && letter && stored[1] == ':';
}

std::string ResolveMediaPath(const std::string& stored, const std::string& projectFile) {
  const std::string path = WithSlashes(stored);
  if (path.empty() || IsAbsoluteMediaPath(path)) return path;
  return FolderOf(projectFile) + path;
}

std::string StoredMediaPath(const std::string& path, const std::string& projectFile) {
  if (path.empty() || projectFile.empty()) return path;
  const fs::path folder = AbsoluteFolderOf(projectFile);
  const bool absolute = IsAbsoluteMediaPath(path);
  // A drive or share path made on Windows never lies in a folder here.
  if (absolute && path[0] != '/') return path;
  // A ".." after a linked folder leads where the link leads, as it does when the file is opened.
  const fs::path file =
      SystemAbsolutePath(absolute ? fs::path(WithSlashes(path)) : folder / WithSlashes(path));
  if (SameFolder(file.parent_path(), folder)) return file.filename().string();
  return absolute ? path : file.generic_string();
}

std::string AbsoluteMediaPath(const std::string& file) {
  // A drive or share path made on Windows is kept as it is.
  if (file.empty() || (IsAbsoluteMediaPath(file) && file[0] != '/')) return file;
  return SystemAbsolutePath(fs::path(WithSlashes(file))).generic_string();
}

std::string RebasedMediaPath(const std::string& stored, const std::string& oldProjectFile,
                             const std::string& newProjectFile) {
  if (stored.empty() || IsAbsoluteMediaPath(stored) || oldProjectFile.empty() || newProjectFile.empty())
    return stored;
  const fs::path oldFolder = AbsoluteFolderOf(oldProjectFile);
  if (SameFolder(oldFolder, AbsoluteFolderOf(newProjectFile))) return stored;
  return StoredMediaPath(SystemAbsolutePath(oldFolder / WithSlashes(stored)).generic_string(),
                         newProjectFile);
}

bool MediaPathsMayMove(const std::string& oldProjectFile, const std::string& newProjectFile) {
  if (oldProjectFile.empty() || newProjectFile.empty()) return false;
  return !SameFolder(AbsoluteFolderOf(oldProjectFile), AbsoluteFolderOf(newProjectFile));
}

}  // namespace vl
