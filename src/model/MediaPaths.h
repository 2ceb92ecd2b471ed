#pragma once
// Where a media path stored in a project names a file. Projects store the files that lie beside them by
// bare name and may store other paths relative to their folder (`media/x.jpg`, or `media\x.jpg` from a
// file made on Windows); only absolute paths name a file on their own. Every reader of a stored path
// (nodes, frame objects, the missing-file locator, publishing) resolves it here, and saving a project
// into another folder rebases the relative ones here, so both agree on what a stored path means.

#include <string>

namespace vl {

// Whether the stored path is absolute: "/..." here, or a drive ("C:") or share ("\\server") path made on
// Windows.
bool IsAbsoluteMediaPath(const std::string& stored);

// The file that the stored path names for a project saved as projectFile (or for a project in that folder,
// given with its final '/'): a relative path lies in the
// project's folder, with '\' read as '/'; an absolute path names itself. Without a project file (never
// saved), the stored path with '/' separators.
std::string ResolveMediaPath(const std::string& stored, const std::string& projectFile);

// The path to store for the file that stored names in a project that moves from oldProjectFile to
// newProjectFile. Absolute paths, every path of a project that stays in its folder, and a relative path
// that names an existing file from the new folder (the pictures were copied along, or were written there
// for the new project) are kept as they are. Any other relative path is resolved against the old folder
// and becomes the bare name when that file lies beside the new project, a path relative to the new folder
// when it lies below it, and the absolute path otherwise (a "../" path would break as soon as the project
// file alone is copied on; an absolute one is also what a project stores for any file outside its folder).
std::string RebasedMediaPath(const std::string& stored, const std::string& oldProjectFile,
                             const std::string& newProjectFile);
// False when RebasedMediaPath keeps every path of a project saved from oldProjectFile to newProjectFile
// (either name empty, or both in one folder), so a caller can skip the walk over the media paths.
bool MediaPathsMayMove(const std::string& oldProjectFile, const std::string& newProjectFile);

}  // namespace vl
