/*
 * Chooses a dialog's start folder from the asked folder, the project file's folder and the browsed
 * folder in that order, else the home folder. The places come from one process-wide reporter,
 * which SetFileDialogPlaces swaps and FileDialogStart calls anew for each dialog.
 */
#include "FileDialogStart.h"

#include <QDir>
#include <filesystem>
#include <utility>

namespace vl {

namespace {

std::function<FileDialogPlaces()>& Reporter() {
  static std::function<FileDialogPlaces()> reporter;
  return reporter;
}

bool IsFolder(const std::string& path) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable path give false instead of throwing.
  return !path.empty() && std::filesystem::is_directory(path, error);
}

// The folder part of a stored file name; files made on Windows separate with '\'.
std::string FolderPart(const std::string& file) {
  const std::size_t slash = file.find_last_of("/\\");
  // A separator at position 0 keeps "/" as the folder, so "/a.vlp" gives "/". A name without any
  // separator gives "", which IsFolder rejects.
  return slash == std::string::npos ? std::string() : file.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

std::string FileDialogStartFolder(const std::string& asked, const FileDialogPlaces& places) {
  for (const std::string& candidate : {asked, FolderPart(places.projectFile), places.browsedFolder})
    if (IsFolder(candidate)) return candidate;
  return QDir::homePath().toStdString();
}

std::string NearestExistingFolder(const std::string& folder) {
  std::filesystem::path candidate(folder);
  while (!candidate.empty()) {
    if (IsFolder(candidate.string())) return candidate.string();
    std::filesystem::path parent = candidate.parent_path();
    if (parent == candidate) break;
    candidate = std::move(parent);
  }
  return {};
}

std::function<FileDialogPlaces()> SetFileDialogPlaces(std::function<FileDialogPlaces()> places) {
  return std::exchange(Reporter(), std::move(places));
}

std::string FileDialogStart(const std::string& asked) {
  return FileDialogStartFolder(asked, Reporter() ? Reporter()() : FileDialogPlaces{});
}

}  // namespace vl
