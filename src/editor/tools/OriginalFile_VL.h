#pragma once
// What the picture tools (crop, adjust) share about the picture's own file: the parts of its name,
// and the question asked before a tool writes its result over it.

#include <string>

namespace vl::tools {

// The path without the extension of its file name; dots in folder names stay.
std::string WithoutExtension(const std::string& path);
// The folder part of the path (after the last "/" or "\"), "" for a bare file name.
std::string FolderOf(const std::string& path);
// The question asked before writing over the file; for a JPEG it also says that the file's EXIF and
// IPTC are not kept.
std::string ReplaceOriginalQuestion(const std::string& fileName);

}  // namespace vl::tools
