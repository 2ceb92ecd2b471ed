#include "model/MediaPaths.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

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

// The project file's folder as an absolute, normalised path (relative file names are taken from the
// working folder, as the file itself was opened).
fs::path AbsoluteFolderOf(const std::string& projectFile) {
  std::error_code error;
  const fs::path file = fs::absolute(fs::path(WithSlashes(projectFile)), error);
  return file.lexically_normal().parent_path();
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

std::string RebasedMediaPath(const std::string& stored, const std::string& oldProjectFile,
                             const std::string& newProjectFile) {
  if (stored.empty() || IsAbsoluteMediaPath(stored) || oldProjectFile.empty() || newProjectFile.empty())
    return stored;
  const fs::path oldFolder = AbsoluteFolderOf(oldProjectFile);
  const fs::path newFolder = AbsoluteFolderOf(newProjectFile);
  if (oldFolder == newFolder) return stored;
  std::error_code error;
  if (fs::is_regular_file(newFolder / WithSlashes(stored), error)) return stored;
  const fs::path file = (oldFolder / WithSlashes(stored)).lexically_normal();
  if (file.parent_path() == newFolder) return file.filename().string();
  const fs::path below = file.lexically_relative(newFolder);
  if (!below.empty() && *below.begin() != "..") return below.generic_string();
  return file.generic_string();
}

bool MediaPathsMayMove(const std::string& oldProjectFile, const std::string& newProjectFile) {
  if (oldProjectFile.empty() || newProjectFile.empty()) return false;
  return AbsoluteFolderOf(oldProjectFile) != AbsoluteFolderOf(newProjectFile);
}

}  // namespace vl
