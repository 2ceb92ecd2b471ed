#pragma once
// Where a file or folder dialog opens. A person expects it beside what they are working on, never in
// whatever folder the process happened to be started from (the home folder from a desktop menu).

#include <functional>
#include <string>

namespace vl {

// What the authoring program is showing: the open project's file (empty when it was never saved, or
// none is open) and the folder its Files tab shows.
struct FileDialogPlaces {
  std::string projectFile;
  std::string browsedFolder;
};

// The folder a dialog starts in, most specific first: `asked` (the folder of what the dialog is about:
// the file a field names, the picture being saved), the open project's folder, the Files tab's
// folder, the home folder. A candidate that is not an existing folder is passed over.
std::string FileDialogStartFolder(const std::string& asked, const FileDialogPlaces& places);

// The folder itself when it exists, else its nearest parent that does (a file's folder that was
// removed or unmounted since); empty for an empty or relative name without one.
std::string NearestExistingFolder(const std::string& folder);

// Installs what reports the places (the main window does; other programs install none) and returns
// the previous reporter.
std::function<FileDialogPlaces()> SetFileDialogPlaces(std::function<FileDialogPlaces()> places);

// FileDialogStartFolder with the places reported now; every dialog's start goes through it.
std::string FileDialogStart(const std::string& asked);

}  // namespace vl
