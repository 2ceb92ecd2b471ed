#pragma once
// The single-file stub's work on its private folder: the packed files written into it without
// following or replacing anything, and the folder removed again.
// Plain POSIX and the standard library only: the stub links nothing else.

#include <string>
#include <string_view>

#include "publish/SingleFileFormat.h"

namespace vl::extractor {

// Whether the file system of the open folder `folder` (at `path`) has room for every packed file of
// `payload`: their blocks and one entry each, besides what the system keeps for itself. False with
// `why` set when it has not, before anything is written.
bool HasRoom(int folder, const std::string& path, const singlefile::ParseResult& payload, std::string& why);

// Writes every packed file of `payload` (parsed from `image`) into the open private folder `folder`
// (whose full path `path` is for messages), making the folders that relative names need (mode 0700,
// never through a link). Each file is created exclusively and never through a symbolic link: a name
// that already exists in the folder, in any form, fails the whole extraction. The replayer is made
// executable by the owner; every other file is readable and writable by the owner only.
bool WriteFiles(int folder, const std::string& path, std::string_view image,
                const singlefile::ParseResult& payload, std::string& error);

// Removes the private folder open as `folder` and everything in it (symbolic links are removed, never
// followed), working through its descriptor: its contents wherever it lies now, then its name `path`
// in the place `base` it was made in, only while that name still holds it. A folder renamed, or put
// in its place, since it was made is not touched.
void RemoveFolder(int base, int folder, const std::string& path);

}  // namespace vl::extractor
