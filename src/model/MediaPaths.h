#pragma once
// Where a media path stored in a project names a file. Projects store the files that lie beside them by
// bare name and every other file by its full path; files written earlier may also hold paths relative to
// their folder (`media/x.jpg`, or `media\x.jpg` from a file made on Windows), read the same way. Every reader
// of a stored path (nodes, frame objects, the missing-file locator, publishing) resolves it here, and saving
// a project into another folder rebases the relative ones here, so both agree on what a stored path means.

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

// The text that a project saved as projectFile (or a project in that folder, given with its final '/')
// stores for the file that path names (a full path, or one relative to that project's folder): the bare name
// when the file lies exactly in the project's folder (compared case-sensitively, and as the system finds
// the folders, through links too), else the full path, so that a stored name never finds another file
// once the project file is opened somewhere else. A relative path is resolved to full, each ".." taken as
// the system takes it, after the links before it (vl::SystemAbsolutePath); an absolute one outside the
// folder is kept as it is. Without a project file, path unchanged.
std::string StoredMediaPath(const std::string& path, const std::string& projectFile);

// A file named from the working folder (as a file just written is) as the full path to hold for it, folded
// as the system folds it, so that it names the same file from any project's folder.
std::string AbsoluteMediaPath(const std::string& file);

// The path to hold for the file that stored names in a project that moves from oldProjectFile to
// newProjectFile. Absolute paths and every path of a project that stays in its folder are kept as they
// are. A relative path is resolved against the old folder and becomes the bare name only when that very
// file lies beside the new project, and its full path otherwise: a file of the same name that happens to
// lie in the new folder is another file, and a path relative to the new folder would break as soon as
// the project file alone is copied on.
std::string RebasedMediaPath(const std::string& stored, const std::string& oldProjectFile,
                             const std::string& newProjectFile);
// False when RebasedMediaPath keeps every path of a project saved from oldProjectFile to newProjectFile
// (either name empty, or both in one folder), so a caller can skip the walk over the media paths.
bool MediaPathsMayMove(const std::string& oldProjectFile, const std::string& newProjectFile);

}  // namespace vl
